// Java strings handed to the label library for the length of one call.
//
// A null String never reaches the library: the caller gets a NullPointerException and
// the native returns its failure value. When the virtual machine cannot supply the
// characters it has already raised OutOfMemoryError, and the same happens.
#pragma once

#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

namespace nox_bridge {

inline void ThrowNullArgument(JNIEnv* env, const char* argumentName) {
  jclass type = env->FindClass("java/lang/NullPointerException");
  if (type != nullptr) env->ThrowNew(type, argumentName);
}

inline void ThrowOutOfMemory(JNIEnv* env) {
  jclass type = env->FindClass("java/lang/OutOfMemoryError");
  if (type != nullptr) env->ThrowNew(type, "no room for a copy of the string");
}

inline int32_t LibraryFlag(jboolean flag) { return flag != JNI_FALSE ? 1 : 0; }

inline jboolean JavaFlag(int32_t result) { return result != 0 ? JNI_TRUE : JNI_FALSE; }

// Calls call(const char*) with the string's modified UTF-8 bytes (a C string) and
// releases them after it returned.
template <typename Call>
std::invoke_result_t<Call, const char*> WithUtf8(JNIEnv* env, jstring text, const char* argumentName, Call call) {
  if (text == nullptr) {
    ThrowNullArgument(env, argumentName);
    return {};
  }
  const char* bytes = env->GetStringUTFChars(text, nullptr);
  if (bytes == nullptr) return {};
  auto result = call(bytes);
  env->ReleaseStringUTFChars(text, bytes);
  return result;
}

// Calls call(const char16_t*) with the string's UTF-16 characters, zero-terminated, and
// releases them after it returned. GetStringChars promises no terminator, so the
// characters are copied with one.
template <typename Call>
std::invoke_result_t<Call, const char16_t*> WithUtf16(JNIEnv* env, jstring text, const char* argumentName,
                                                      Call call) {
  if (text == nullptr) {
    ThrowNullArgument(env, argumentName);
    return {};
  }
  std::u16string terminated;
  try {
    terminated.resize(size_t(env->GetStringLength(text)));
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(env);
    return {};
  }
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (chars == nullptr) return {};
  std::copy(chars, chars + terminated.size(), terminated.begin());
  auto result = call(terminated.c_str());
  env->ReleaseStringChars(text, chars);
  return result;
}

}  // namespace nox_bridge
