/*
 * Parses numbers through the RegistryValue conversion; WholeNumberOf turns its AppError into
 * nothing.
 */
#include "NumberText.h"

#include "AppError.h"
#include "RegistryValue.h"

int32_t LongOfText(const std::wstring& text) { return LongOfValue(RegistryValue(text)); }

std::optional<int32_t> WholeNumberOf(const std::wstring& text) {
    try {
        return LongOfText(text);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

int16_t IntegerOfText(const std::wstring& text) {
    int32_t number = LongOfText(text);
    // The range is checked after the 32-bit parse: "40000" parses as a long but raises Overflow
    // here.
    if (number < -32768 || number > 32767) throw RuntimeFailure(RuntimeError::Overflow);
    return static_cast<int16_t>(number);
}
