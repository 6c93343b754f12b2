# nox_optional_part(<option> FOUND <bool> WHAT <text> NEEDS <text>)
# An option for a part that needs something from outside: on by default when that was
# found. When the option is off, configure says what is left out and what to install;
# asking for the part without its dependency stops configure with the same words.
function(nox_optional_part option)
  cmake_parse_arguments(ARG "" "FOUND;WHAT;NEEDS" "" ${ARGN})
  if(ARG_FOUND)
    set(found ON)
  else()
    set(found OFF)
  endif()
  option(${option} "Build ${ARG_WHAT}; needs ${ARG_NEEDS}" ${found})
  if(${option} AND NOT found)
    message(FATAL_ERROR "${option} is ON, but it needs ${ARG_NEEDS}, which was not found: install it, "
                        "or configure with -D${option}=OFF")
  elseif(NOT ${option})
    message(STATUS "${option} is OFF: ${ARG_WHAT} left out; it needs ${ARG_NEEDS}")
  endif()
endfunction()
