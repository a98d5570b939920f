// The runtime's own errors, apart from the failure report that shows them: code that only
// raises them (the watchdog's journal reader) then needs no window manager.
#include "AppError.h"

// Maps the numbers named in RuntimeError, plus a few file and path numbers, to their descriptions.
// Any other number, e.g. 1234, keeps the generic application-defined text. The source passes
// through unchanged and may be empty.
AppError RuntimeFailure(long number, std::wstring source) {
    const wchar_t* description = L"Application-defined or object-defined error";
    switch (number) {
    case RuntimeError::InvalidCall: description = L"Invalid procedure call or argument"; break;
    case RuntimeError::Overflow: description = L"Overflow"; break;
    case RuntimeError::OutOfMemory: description = L"Out of memory"; break;
    case RuntimeError::SubscriptOutOfRange: description = L"Subscript out of range"; break;
    case RuntimeError::TypeMismatch: description = L"Type mismatch"; break;
    case RuntimeError::InvalidPropertyValue: description = L"Invalid property value"; break;
    case RuntimeError::KeyAlreadyAssociated:
        description = L"This key is already associated with an element of this collection";
        break;
    // Bare numbers here are file and path errors that RuntimeError does not name.
    case 52: description = L"Bad file name or number"; break;
    case 53: description = L"File not found"; break;
    case 58: description = L"File already exists"; break;
    case 61: description = L"Disk full"; break;
    case 70: description = L"Permission denied"; break;
    case 75: description = L"Path/File access error"; break;
    case 76: description = L"Path not found"; break;
    default: break;
    }
    // The number is kept as given even with the generic description, so failure reports still show
    // it.
    return AppError(number, std::move(source), description);
}
