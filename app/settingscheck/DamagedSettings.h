#pragma once
// The stored settings a start finds damaged: values whose type or text no reader can use
// (a cleaner tool's leftovers, a careless hand in the registry editor), so that the
// program goes on with their defaults. Each is named once, in one message at start, by
// its place below the program key ("Desktop\Count", "ColorDepth\1", "MultiLang\LangId"),
// below the installation key ("HPD\1") or in the system's settings
// ("Control Panel\Colors\Background"). Absent and empty values are the defaults
// themselves and are never named; the values are left as they are.
#include "Registry.h"

#include <string>
#include <vector>

// Every damaged value; appKey and installationKeyParent are below HKEY_CURRENT_USER.
std::vector<std::wstring> DamagedSettings(const std::wstring& appKey, const std::wstring& installationKeyParent);

// The message: what it means for the user, then one value per line.
std::wstring DamagedSettingsText(const std::vector<std::wstring>& names);
std::wstring DamagedSettingsCaption();

// DamagedSettings, or none when the registry cannot be read: the check never stops a start.
std::vector<std::wstring> DamagedSettingsFound(const std::wstring& appKey, const std::wstring& installationKeyParent);
// Shows the message, once, when any value is damaged.
void ReportDamagedSettings(const std::vector<std::wstring>& damaged);
