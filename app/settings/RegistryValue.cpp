/*
 * Converts the loosely typed registry value to text or to a 32-bit integer. A byte array, or text
 * that is no number, raises RuntimeFailure with TypeMismatch, and a number out of range raises it
 * with Overflow.
 */
#include "RegistryValue.h"

#include "AppError.h"

#include <cwctype>

std::wstring TextOfValue(const RegistryValue& value) {
    if (auto text = std::get_if<std::wstring>(&value)) return *text;
    if (auto number = std::get_if<int32_t>(&value)) return std::to_wstring(*number);
    if (std::holds_alternative<std::monostate>(value)) return std::wstring();
    throw RuntimeFailure(RuntimeError::TypeMismatch);
}

int32_t LongOfValue(const RegistryValue& value) {
    if (auto number = std::get_if<int32_t>(&value)) return *number;
    if (std::holds_alternative<std::monostate>(value)) return 0;
    auto text = std::get_if<std::wstring>(&value);
    if (!text) throw RuntimeFailure(RuntimeError::TypeMismatch);

    // Blanks and tabs around the number are ignored; a text of only blanks, or the empty text, is
    // no number.
    size_t begin = text->find_first_not_of(L" \t");
    size_t end = text->find_last_not_of(L" \t");
    if (begin == std::wstring::npos) throw RuntimeFailure(RuntimeError::TypeMismatch);
    std::wstring digits = text->substr(begin, end - begin + 1);

    int base = 10;
    bool negative = false;
    size_t pos = 0;
    // "&H" needs at least one digit after it; a lone "&H" is read as decimal and fails on the "&".
    if (digits.size() > 2 && digits[0] == L'&' && (digits[1] == L'H' || digits[1] == L'h')) {
        base = 16;
        pos = 2;
    } else if (digits[0] == L'-' || digits[0] == L'+') {
        negative = digits[0] == L'-';
        pos = 1;
    }
    if (pos == digits.size()) throw RuntimeFailure(RuntimeError::TypeMismatch);

    long long result = 0;
    for (; pos < digits.size(); ++pos) {
        wchar_t c = static_cast<wchar_t>(std::towupper(digits[pos]));
        int digit = (c >= L'0' && c <= L'9') ? c - L'0' : (c >= L'A' && c <= L'F') ? c - L'A' + 10 : 99;
        if (digit >= base) throw RuntimeFailure(RuntimeError::TypeMismatch);
        result = result * base + digit;
        // The running value is capped at 32 bits while digits are read, so a very long text
        // overflows here before the long long could.
        if (result > 0xFFFFFFFFLL) throw RuntimeFailure(RuntimeError::Overflow);
    }
    // &H values are 32-bit patterns; decimal values must fit a signed 32-bit integer.
    if (base == 16) return static_cast<int32_t>(static_cast<uint32_t>(result));
    // The sign applies only now: "-2147483648" reads as 2147483648 and becomes INT32_MIN, while
    // "2147483648" overflows.
    if (negative) result = -result;
    if (result < INT32_MIN || result > INT32_MAX) throw RuntimeFailure(RuntimeError::Overflow);
    return static_cast<int32_t>(result);
}
