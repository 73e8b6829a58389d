// Internals shared by the files of the pmshapi module.
#ifndef TESSERA_PLATFORM_PMSHAPI_INTERNAL_H
#define TESSERA_PLATFORM_PMSHAPI_INTERNAL_H

#include <os2/pmshapi.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <vector>

#include "common/pmerror.h"  // tsr::pm::RecordError, the thread's last error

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
    // Whether app has at least one key.
    bool HasApp(std::string_view app) const;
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

// A profile file as read.  The contents are shared with the cache of parsed
// files and never change.
struct LoadedProfile {
    std::shared_ptr<const ProfileData> data;
    bool exists = false;  // false: the file is missing and data is empty
    mode_t mode = 0;      // of the file, when it exists
};

// Reads a profile file, through the cache when the file has not changed
// since it was last parsed.  A missing file is an empty profile; answers 0
// or PMERR_INI_READ_FAIL.
ULONG Load(const std::string& path, LoadedProfile& file);

// The process's parsed profile files by path (profilecache.cpp), each kept
// with the version of the file it was parsed from.  It holds a few files:
// the least recently read are dropped first.
//
// CachedProfile answers the contents parsed from the file version info
// describes (stat of path), or null.  CacheProfile keeps data, parsed from
// the file version info describes as it was when its reading began at
// readAt; it keeps nothing while the file may still change unnoticed.
std::shared_ptr<const ProfileData> CachedProfile(const std::string& path, const struct stat& info);
void CacheProfile(const std::string& path, const struct stat& info, const timespec& readAt,
                  std::shared_ptr<const ProfileData> data);

// Changes a profile file under an exclusive lock shared by every process:
// reads it again, applies change (which answers whether it changed
// anything) and, when it did, writes a temporary file in the same folder and
// renames it over the profile, so readers see the old or the new file whole.
// makeDir creates the profile's folder first.  A file that cannot be read is
// never replaced.  Temporary files that killed writers left beside the
// profile are removed under the lock first.  Answers 0 or a PMERR_ code.
ULONG Update(const std::string& path, bool makeDir,
             const std::function<bool(ProfileData&)>& change);

// The system profile comes with application "PM_National": the conventions
// of the process's country and code page (national.cpp).  AddNational adds
// them to data when it has no such application and answers whether it did;
// it never changes an application that is there.  WithNational answers the
// system profile read from path with them: data itself when it has the
// application, else a copy to which they are added, and then stores them in
// the file at path under the lock, once per path and process, without making
// a missing folder; a file that cannot be written is left as it is.
bool AddNational(ProfileData& data);
std::shared_ptr<const ProfileData> WithNational(const std::string& path,
                                                std::shared_ptr<const ProfileData> data);

// Makes a named profile file ready: creates it empty when missing, removes
// the temporary files killed writers left beside it when no writer holds its
// lock, and answers its absolute path.  Answers 0 or PMERR_INI_OPEN_FAIL.
ULONG PrepareFile(const char* name, std::string& path);

}  // namespace tsr::prf

#endif
