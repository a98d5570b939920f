/*
 * Reads and writes control properties either through a property bag or through the stream format
 * below. A missing property makes the readers return the caller's default, and WriteLong skips
 * values equal to their default. StreamProperties keeps each property as its VARTYPE plus its
 * invariant-locale text and converts back on Read. The stream holds a format tag and a count, then
 * for each property its name, its type and its text, each text as a 32-bit length followed by that
 * many wchar_t.
 */
#include "PropertyStore.h"

#include "AppError.h"

#include <cstdint>
#include <vector>

namespace {

// LoadFrom refuses a stream that does not begin with this tag.
constexpr uint32_t kStreamFormat = 0x31505848;  // "HXP1"

void Convert(Variant& value, VARTYPE type, const std::wstring& name) {
    // VT_EMPTY asks for no particular type, so the value is left as it is.
    if (type == VT_EMPTY || value.Type() == type) return;
    if (FAILED(value.ChangeType(type, LOCALE_INVARIANT))) throw RuntimeFailure(RuntimeError::TypeMismatch, name);
}

}  // namespace

long PropertyReader::ReadLong(const std::wstring& name, long defaultValue) {
    Variant value;
    // Read returns false only when the property is missing; a stored value that cannot become
    // VT_I4 throws instead.
    if (!Read(name, VT_I4, value)) return defaultValue;
    return value.Get().lVal;
}

void PropertyWriter::WriteLong(const std::wstring& name, long value, long defaultValue) {
    // Because the default is never written, ReadLong called with the same default returns it
    // again.
    if (value == defaultValue) return;
    Write(name, Variant(value));
}

bool BagPropertyReader::Read(const std::wstring& name, VARTYPE type, Variant& value) {
    // The slot's type tells the bag which type is asked for.
    VARIANT* slot = value.Receive();
    slot->vt = type;
    HRESULT hr = bag_->Read(name.c_str(), slot, log_);
    if (FAILED(hr)) {
        VariantInit(slot);  // holds nothing the bag made
        return false;       // not stored: the caller's default
    }
    // The bag may return a type other than the one asked for; Convert coerces it or throws
    // TypeMismatch.
    Convert(value, type, name);
    return true;
}

void BagPropertyWriter::Write(const std::wstring& name, const Variant& value) {
    // IPropertyBag::Write takes a non-const VARIANT*, hence the const_cast.
    HRESULT hr = bag_->Write(name.c_str(), const_cast<VARIANT*>(&value.Get()));
    if (FAILED(hr)) throw AppError(hr, name, L"The property could not be stored");
}

StreamProperties::~StreamProperties() = default;

bool StreamProperties::Read(const std::wstring& name, VARTYPE type, Variant& value) {
    auto found = values_.find(name);
    if (found == values_.end()) {
        // Cleared so that a missing property leaves no earlier value in the caller's Variant.
        value = Variant();
        return false;
    }
    value = Variant(found->second.text);
    // The text goes back to its stored type first, then to the requested one. For example, a VT_I4
    // stored as "42" and read as VT_BSTR goes BSTR to I4 to BSTR.
    Convert(value, found->second.type, name);
    Convert(value, type, name);
    return true;
}

void StreamProperties::Write(const std::wstring& name, const Variant& value) {
    Variant text(value);
    // A value with no text form throws TypeMismatch, naming the property.
    if (FAILED(text.ChangeType(VT_BSTR, LOCALE_INVARIANT))) throw RuntimeFailure(RuntimeError::TypeMismatch, name);
    // The original type is kept so Read can restore it; writing the same name again replaces the
    // entry.
    values_[name] = Stored{value.Type(), text.AsText()};
}

namespace {

HRESULT WriteBytes(IStream* stream, const void* data, ULONG size) {
    ULONG written = 0;
    HRESULT hr = stream->Write(data, size, &written);
    // A short write that reports no error counts as a full medium.
    return FAILED(hr) ? hr : (written == size ? S_OK : STG_E_MEDIUMFULL);
}

HRESULT ReadBytes(IStream* stream, void* data, ULONG size) {
    ULONG read = 0;
    HRESULT hr = stream->Read(data, size, &read);
    // A short read, such as one on a truncated stream, counts as a read fault.
    return FAILED(hr) ? hr : (read == size ? S_OK : STG_E_READFAULT);
}

HRESULT WriteStreamText(IStream* stream, const std::wstring& text) {
    uint32_t length = static_cast<uint32_t>(text.size());
    HRESULT hr = WriteBytes(stream, &length, sizeof length);
    // An empty text writes only its zero length.
    if (SUCCEEDED(hr) && length) hr = WriteBytes(stream, text.data(), length * sizeof(wchar_t));
    return hr;
}

HRESULT ReadStreamText(IStream* stream, std::wstring& text) {
    uint32_t length = 0;
    HRESULT hr = ReadBytes(stream, &length, sizeof length);
    if (FAILED(hr)) return hr;
    if (length > 1u << 20) return STG_E_INVALIDHEADER;  // a damaged stream, not a property
    // The buffer is sized first so the read fills it in place.
    text.assign(length, L'\0');
    return length ? ReadBytes(stream, text.data(), length * sizeof(wchar_t)) : S_OK;
}

}  // namespace

HRESULT StreamProperties::LoadFrom(IStream* stream) {
    uint32_t format = 0, count = 0;
    HRESULT hr = ReadBytes(stream, &format, sizeof format);
    if (SUCCEEDED(hr) && format != kStreamFormat) hr = STG_E_INVALIDHEADER;
    if (SUCCEEDED(hr)) hr = ReadBytes(stream, &count, sizeof count);
    // Properties are read into a separate map and replace values_ only when the whole stream
    // succeeds, so a bad tag or a truncated stream leaves the earlier values intact.
    std::map<std::wstring, Stored> loaded;
    for (uint32_t i = 0; SUCCEEDED(hr) && i < count; ++i) {
        std::wstring name;
        Stored stored{};
        hr = ReadStreamText(stream, name);
        if (SUCCEEDED(hr)) hr = ReadBytes(stream, &stored.type, sizeof stored.type);
        if (SUCCEEDED(hr)) hr = ReadStreamText(stream, stored.text);
        // If a name appears twice, the later entry wins.
        if (SUCCEEDED(hr)) loaded[name] = std::move(stored);
    }
    if (SUCCEEDED(hr)) values_ = std::move(loaded);
    return hr;
}

HRESULT StreamProperties::SaveTo(IStream* stream) const {
    uint32_t count = static_cast<uint32_t>(values_.size());
    HRESULT hr = WriteBytes(stream, &kStreamFormat, sizeof kStreamFormat);
    if (SUCCEEDED(hr)) hr = WriteBytes(stream, &count, sizeof count);
    // The loop stops at the first failure, leaving a partly written stream and that failure as the
    // result.
    for (auto it = values_.begin(); SUCCEEDED(hr) && it != values_.end(); ++it) {
        hr = WriteStreamText(stream, it->first);
        if (SUCCEEDED(hr)) hr = WriteBytes(stream, &it->second.type, sizeof it->second.type);
        if (SUCCEEDED(hr)) hr = WriteStreamText(stream, it->second.text);
    }
    return hr;
}

ULONGLONG StreamProperties::SizeMax() const {
    // Counts the tag and count, then for each property two length prefixes, the type and both
    // texts. For example, one property "Width" with text "100" gives 8 + 8 + 2 + (5 + 3) × 2 = 34
    // bytes, which is what SaveTo writes.
    ULONGLONG size = 2 * sizeof(uint32_t);
    for (const auto& [name, stored] : values_)
        size += 2 * sizeof(uint32_t) + sizeof(VARTYPE) + (name.size() + stored.text.size()) * sizeof(wchar_t);
    return size;
}
