/*
 * Looks up the format rule of a GS1 AI, decides whether a separator can be left out after it, and
 * computes check digits. FindAiRule walks one constant table and asks RuleMatches, which compares
 * digit by digit through DigitMatches, so that a single row such as 310n serves seven AIs. No
 * row's AI is the beginning of another row's, so at most one row fits a given text. The other two
 * functions do not consult the table, and nothing here holds mutable state.
 */
#include "barcode/gs1/gs1_ai_table.h"

#include <array>

namespace gs1 {

namespace {

// AI, characters, shortest and longest value, check digit range, date, leading digits.
constexpr AiRule kRules[] = {
    {"00", AiCharacters::Digits, 18, 18, 0, 18, false, 0},
    {"01", AiCharacters::Digits, 14, 14, 0, 14, false, 0},
    {"02", AiCharacters::Digits, 14, 14, 0, 14, false, 0},
    {"03", AiCharacters::Digits, 14, 14, 0, 14, false, 0},
    {"10", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"11", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"12", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"13", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"15", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"16", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"17", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"20", AiCharacters::Digits, 2, 2, -1, 0, false, 0},
    {"21", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"22", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"235", AiCharacters::Set82, 1, 28, -1, 0, false, 0},
    {"240", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"241", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"242", AiCharacters::Digits, 1, 6, -1, 0, false, 0},
    {"243", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"250", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"251", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"253", AiCharacters::Set82, 13, 30, 0, 13, false, 13},
    {"254", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"255", AiCharacters::Digits, 13, 25, 0, 13, false, 0},
    {"30", AiCharacters::Digits, 1, 8, -1, 0, false, 0},
    {"310n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"311n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"312n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"313n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"314n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"315n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"316n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"320n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"321n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"322n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"323n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"324n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"325n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"326n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"327n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"328n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"329n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"330n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"331n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"332n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"333n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"334n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"335n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"336n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"337n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"340n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"341n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"342n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"343n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"344n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"345n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"346n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"347n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"348n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"349n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"350n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"351n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"352n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"353n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"354n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"355n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"356n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"357n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"360n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"361n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"362n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"363n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"364n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"365n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"366n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"367n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"368n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"369n", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"37", AiCharacters::Digits, 1, 8, -1, 0, false, 0},
    {"390d", AiCharacters::Digits, 1, 15, -1, 0, false, 0},
    {"391d", AiCharacters::Digits, 4, 18, -1, 0, false, 0},
    {"392d", AiCharacters::Digits, 1, 15, -1, 0, false, 0},
    {"393d", AiCharacters::Digits, 4, 18, -1, 0, false, 0},
    {"394q", AiCharacters::Digits, 4, 4, -1, 0, false, 0},
    {"395f", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"400", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"401", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"402", AiCharacters::Digits, 17, 17, 0, 17, false, 0},
    {"403", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"410", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"411", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"412", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"413", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"414", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"415", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"416", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"417", AiCharacters::Digits, 13, 13, 0, 13, false, 0},
    {"420", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"421", AiCharacters::Set82, 4, 12, -1, 0, false, 3},
    {"422", AiCharacters::Digits, 3, 3, -1, 0, false, 0},
    {"423", AiCharacters::Digits, 3, 15, -1, 0, false, 0},
    {"424", AiCharacters::Digits, 3, 3, -1, 0, false, 0},
    {"425", AiCharacters::Digits, 3, 15, -1, 0, false, 0},
    {"426", AiCharacters::Digits, 3, 3, -1, 0, false, 0},
    {"427", AiCharacters::Set82, 1, 3, -1, 0, false, 0},
    {"7001", AiCharacters::Digits, 13, 13, -1, 0, false, 0},
    {"7002", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"7003", AiCharacters::Digits, 10, 10, -1, 0, false, 0},
    {"7004", AiCharacters::Digits, 1, 4, -1, 0, false, 0},
    {"7005", AiCharacters::Set82, 1, 12, -1, 0, false, 0},
    {"7006", AiCharacters::Digits, 6, 6, -1, 0, true, 0},
    {"7007", AiCharacters::Digits, 6, 12, -1, 0, false, 0},
    {"7008", AiCharacters::Set82, 1, 3, -1, 0, false, 0},
    {"7009", AiCharacters::Set82, 1, 10, -1, 0, false, 0},
    {"7010", AiCharacters::Set82, 1, 2, -1, 0, false, 0},
    {"7020", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"7021", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"7022", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"7023", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"703d", AiCharacters::Set82, 4, 30, -1, 0, false, 3},
    {"7040", AiCharacters::Set82, 4, 4, -1, 0, false, 1},
    {"710", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"711", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"712", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"713", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"714", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"715", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"716", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"723d", AiCharacters::Set82, 3, 30, -1, 0, false, 0},
    {"7240", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"8001", AiCharacters::Digits, 14, 14, -1, 0, false, 0},
    {"8002", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"8003", AiCharacters::Set82, 14, 30, 1, 14, false, 14},
    {"8004", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"8005", AiCharacters::Digits, 6, 6, -1, 0, false, 0},
    {"8006", AiCharacters::Digits, 18, 18, 0, 14, false, 0},
    {"8007", AiCharacters::Set82, 1, 34, -1, 0, false, 0},
    {"8008", AiCharacters::Digits, 8, 12, -1, 0, false, 0},
    {"8009", AiCharacters::Set82, 1, 50, -1, 0, false, 0},
    {"8010", AiCharacters::Set39, 1, 30, -1, 0, false, 0},
    {"8011", AiCharacters::Digits, 1, 12, -1, 0, false, 0},
    {"8012", AiCharacters::Set82, 1, 20, -1, 0, false, 0},
    {"8013", AiCharacters::Set82, 1, 25, -1, 0, false, 0},
    {"8017", AiCharacters::Digits, 18, 18, 0, 18, false, 0},
    {"8018", AiCharacters::Digits, 18, 18, 0, 18, false, 0},
    {"8019", AiCharacters::Digits, 1, 10, -1, 0, false, 0},
    {"8020", AiCharacters::Set82, 1, 25, -1, 0, false, 0},
    {"8026", AiCharacters::Digits, 18, 18, 0, 14, false, 0},
    {"8110", AiCharacters::Set82, 1, 70, -1, 0, false, 0},
    {"8111", AiCharacters::Digits, 4, 4, -1, 0, false, 0},
    {"8112", AiCharacters::Set82, 1, 70, -1, 0, false, 0},
    {"8200", AiCharacters::Set82, 1, 70, -1, 0, false, 0},
    {"90", AiCharacters::Set82, 1, 30, -1, 0, false, 0},
    {"91", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"92", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"93", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"94", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"95", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"96", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"97", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"98", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
    {"99", AiCharacters::Set82, 1, 90, -1, 0, false, 0},
};

// Compares one position of a rule's AI with one character of the text. The four letters stand for
// ranges that all begin at 0, so checking the upper end is enough: 'n' takes '3' but not '7',
// which makes 3103 known and 3107 unknown.
bool DigitMatches(char pattern, char digit) {
  // Must come first: the case for 'd' accepts whatever reaches it, and the upper bounds of the
  // others would also let through characters below '0', such as a space or a group separator.
  if (digit < '0' || digit > '9') return false;
  switch (pattern) {
    case 'n': return digit <= '6';
    case 'd': return true;
    case 'q': return digit <= '3';
    case 'f': return digit <= '5';
    // A literal digit in the rule matches only itself. A letter other than the four above would
    // land here and never match, since digit is already known to be 0-9, so a new range letter in
    // the table needs its own case.
    default: return pattern == digit;
  }
}

// Tests whether the text begins with this rule's AI. Characters beyond the AI are ignored, so
// "0109", the start of a raw string, matches the rule 01.
bool RuleMatches(const AiRule& rule, std::string_view digits) {
  // Keeps digits[i] in bounds below. It also means that a cut-off AI finds no rule: "310" does not
  // match "310n".
  if (digits.size() < rule.ai.size()) return false;
  for (size_t i = 0; i < rule.ai.size(); ++i)
    if (!DigitMatches(rule.ai[i], digits[i])) return false;
  return true;
}

}  // namespace

// The pointer refers to a table with static storage, so it stays valid and must not be freed. The
// rule's ai is the pattern, perhaps "310n", not the digits found; callers use its size to cut the
// real AI from their own text.
const AiRule* FindAiRule(std::string_view digits) {
  // Returning the first fit is unambiguous only while no AI in the table is a prefix of another.
  // With a row "31" before "310n", the text "3103" would be read as AI 31 and its value would
  // start two characters early.
  for (const AiRule& rule : kRules)
    if (RuleMatches(rule, digits)) return &rule;
  return nullptr;
}

// Compares only the first two characters, so a real AI such as "3103" and the pattern "310n" give
// the same answer; the raw reader passes the pattern, EncodedData the digits. The rule's lengths
// play no part: 7003 has exactly ten digits and still yields false.
bool HasPredefinedLength(std::string_view ai) {
  // The array size must equal the number of prefixes listed. A larger size would leave empty
  // string views at the end, and since any text starts with an empty prefix, the function would
  // then return true for every AI.
  static constexpr std::array<std::string_view, 23> kPrefixes = {
      "00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16", "17",
      "18", "19", "20", "23", "31", "32", "33", "34", "35", "36", "41"};
  for (std::string_view prefix : kPrefixes)
    if (ai.starts_with(prefix)) return true;
  return false;
}

// Expects only the characters 0-9, without the check digit itself; the caller compares the result
// with it. For "629104150021" the weighted digits add up to 57, the remainder is 7, and 10 - 7
// gives '3'.
char CheckDigitOf(std::string_view digitsWithoutCheck) {
  int sum = 0;
  int weight = 3;
  // Runs from the right because the weights are fixed there: the digit next to the check digit
  // counts three times, whatever the length. The decrement inside the condition lets the unsigned
  // index reach 0 in the body and then stop. Empty input yields '0'.
  for (size_t i = digitsWithoutCheck.size(); i-- > 0;) {
    sum += (digitsWithoutCheck[i] - '0') * weight;
    weight = 4 - weight;
  }
  // The outer remainder covers a sum that is a multiple of ten: 10 - 0 is 10, which has to become
  // 0 rather than the character after '9'.
  return char('0' + (10 - sum % 10) % 10);
}

}  // namespace gs1
