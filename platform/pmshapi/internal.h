// Internals shared by the files of the pmshapi module.
#ifndef TESSERA_PLATFORM_PMSHAPI_INTERNAL_H
#define TESSERA_PLATFORM_PMSHAPI_INTERNAL_H

#include <os2/pmshapi.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../common/pmerror.h"  // tsr::pm::RecordError, the thread's last error

namespace tsr::prf {

// The contents of one profile file.
//
// The file is text, one line each:
//   [application]        starts the keys of an application
//   key=text             a text value (stored with its NUL)
//   key=#0a1b2c          any other value: '#' and two hex digits a byte
//   ; comment            (or '#'), kept as written
// Names and texts escape '\' as "\\" and control bytes as "\xHH"; names also
// escape '=', '[' and ']'; both escape a leading '#' or ';' and leading or
// trailing blanks, since blanks around names and values are not part of
// them.  A line that cannot be understood (no '=', a bad escape, bad hex, a
// key outside any application, a repeated key, anything under a bad header)
// is kept exactly as it was and written back unchanged.  A repeated header
// continues its application.
class ProfileData {
public:
    static ProfileData Parse(std::string_view text);
    std::string Serialize() const;

    // The stored bytes of a key, or null.
    const std::string* Find(std::string_view app, std::string_view key) const;
    // Applications that have at least one key, in file order.
    std::vector<std::string> AppNames() const;
    // The keys of app in file order; false when app has none.
    bool KeyNames(std::string_view app, std::vector<std::string>& names) const;

    // Each answers whether the contents changed.  Erasing the last key of an
    // application ends the application.
    bool Set(std::string_view app, std::string_view key, std::string_view value);
    bool Erase(std::string_view app, std::string_view key);
    bool EraseApp(std::string_view app);

private:
    struct Line {
        std::string key;    // empty: a line kept as read
        std::string value;  // the stored bytes, or the kept line
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    Section* FindSection(std::string_view app);
    const Section* FindSection(std::string_view app) const;
    static bool HasKeys(const Section& section);

    std::vector<std::string> preamble_;  // kept lines before the first header
    std::vector<Section> sections_;
};

// Where the user and system profiles live: TESSERA_PROFILE_DIR, else
// $XDG_CONFIG_HOME/tessera, else $HOME/.config/tessera; empty when none of
// them is set.
std::string ProfileDir();

// Reads a profile file.  A missing file is an empty profile; answers 0 or
// PMERR_INI_READ_FAIL.
ULONG Load(const std::string& path, ProfileData& data);

// Changes a profile file under an exclusive lock shared by every process:
// reads it again, applies change (which answers whether it changed
// anything) and, when it did, writes a temporary file in the same folder and
// renames it over the profile, so readers see the old or the new file whole.
// makeDir creates the profile's folder first.  A file that cannot be read is
// never replaced.  Answers 0 or a PMERR_ code.
ULONG Update(const std::string& path, bool makeDir,
             const std::function<bool(ProfileData&)>& change);

// The system profile comes with application "PM_National": the conventions
// of the process's country and code page (national.cpp).  AddNational adds
// them to data when it has no such application and answers whether it did;
// it never changes an application that is there.  StoreNational adds them to
// the file at path under the lock, once per path and process, without making
// a missing folder; a file that cannot be written is left as it is.
bool AddNational(ProfileData& data);
void StoreNational(const std::string& path);

// Makes a named profile file ready: creates it empty when missing and answers
// its absolute path.  Answers 0 or PMERR_INI_OPEN_FAIL.
ULONG PrepareFile(const char* name, std::string& path);

}  // namespace tsr::prf

#endif
