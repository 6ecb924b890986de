// The preference file "velmorparams.ini" (19 entries, entry k on line k) and
// the last-folder file "velmor.ini" (the folder of the last loaded data, one
// line without line end).
#pragma once

#include <string>
#include <string_view>

// Number of entries of the preference file.
inline constexpr int kPreferenceEntries = 19;
// An entry after them, present only once the user was told that the sibling
// program is missing (bSiblingMissingNoted); a file without it is complete.
inline constexpr int kSiblingNoteEntry = 20;

// Reads the preference file into the settings. Entries the file lacks take
// their defaults (entries 2 and 3 are asked in Yes/No boxes captioned
// "SET PREFERENCE"), and the file is then written anew. Values that the
// settings cannot take leave them as they were (a threshold entry 18 that is
// not finite or beyond 1e9 among them). False, changing nothing, when
// there is no file, or when it cannot be read, holds no number or a value
// that is not finite: then a box (caption "SET PREFERENCE") names the file
// and the line and says that the default settings are used.
bool ReadProgramPreferences();

// Writes all 19 entries from the settings, and entry 20 once it is set,
// replacing the file whole. A settings folder that takes no file is said as
// SaySettingsFolderProblem says it; any other failure is said with the
// folder, the file and the system's reason (caption "ERROR"). On failure the
// file is left as it was and the result is false.
bool SaveProgramPreferences();

// Replaces entry k (1-based) of an existing file by value and writes the file
// back with every entry as "%f". A file that is missing, cannot be read or
// has fewer than k entries is written whole from the settings instead (the
// caller has set the setting to the value). A failure is said in a box
// naming the file, or the settings folder when that takes no file; false then.
bool SetProgramPreference(int k, int value);

// Stores the folder and name of the path without its extension in the
// last-folder file; a failure is said in a box and leaves the file as it was.
void SaveLastDataDirectory(std::string_view path);

// The folder part of the path stored in the last-folder file (its last
// component dropped), ending in '/'; nothing when the file cannot be read.
bool ReadLastDataDirectory(std::string& folder);
