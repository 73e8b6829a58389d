// Application and environment: the application object with its named
// objects, facilities and resource modules, processes, profiles and national
// settings, conditions and files.
#ifndef TESSERA_APP_H
#define TESSERA_APP_H

#include <tessera/collections.h>
#include <tessera/conditions.h>
#include <tessera/semaphores.h>
#include <tessera/text.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// ---- Application object, processes and modules --------------------------------

class bApp;
class bCountry;
class bFacility;
class fDataType;

// A loaded executable module: the program itself, the library or another
// dynamic library.  Unloads the module when destroyed only if it loaded it.
class bModule {
public:
    enum Ownership : uint32_t { loaded = 0, alreadyLoaded = 1, program = 2 };

    // Null: the running program.  Otherwise the module of that name, loaded
    // when it is not loaded yet; handle 0 when it cannot be loaded.
    explicit bModule(const char* name);
    // 0 is the running program's handle.
    explicit bModule(unsigned long handle);
    // A literal 0 names a handle, not a module name.
    explicit bModule(int number) : bModule(static_cast<unsigned long>(number)) {}
    ~bModule();
    bModule(const bModule&) = delete;
    bModule& operator=(const bModule&) = delete;

    unsigned long Handle() const { return handle; }
    Ownership Owner() const { return ownership; }

private:
    uint32_t handle = 0;
    Ownership ownership = loaded;
};

// A process: the running one, a record named by an argument array, or a
// child started from it.  Every live process object is in bProcess::chain;
// the node's element is the object itself, its number the process id (0 when
// there is nothing to act on) and its name the program name.
class bProcess : public bNameNode {
public:
    // The running process.
    bProcess();
    // A record named by argv[0], with nothing to act on.
    explicit bProcess(const char** argv);
    // Starts program as an asynchronous child; process id 0 when it failed.
    bProcess(const char* program, const char** args, const char** env);
    ~bProcess();

    unsigned long ProcessId() const { return id; }
    // Kill, Signal and SetPriority answer the platform's return code, or
    // 303 (no such process) when there is no process to act on.
    unsigned long Kill();
    unsigned long Signal(unsigned long interrupt);
    unsigned long SetPriority(int delta, unsigned long scope);
    // Waits for the child and collects its results; the result code.
    unsigned long Wait();
    unsigned long IsActive();
    // Waits when there is a child, then answers the termination code.
    unsigned long Result();
    unsigned long ResultCode() const { return resultCode; }
    // Process id 0, then termination and result code from codes[0] and codes[1].
    void GetResults(unsigned long* codes);

    // Waits for any child and answers its collected object; null when there
    // is no child left to wait for.
    static bProcess* WaitAnyChild();

    static bNameList chain;

private:
    void join();

    uint32_t terminationCode = 0;
    uint32_t resultCode = 5;
};

// The window system's alarm styles.
enum AlarmType : uint32_t { alarmWarning = 0, alarmNote = 1, alarmError = 2 };

// The application object, one per process.
class bApp : public bProcess {
public:
    bApp();
    ~bApp();

    // Named objects; the name is kept, not copied, so it must last as long
    // as its entry.
    void* GetObject(const char* name);
    unsigned long PutObject(const char* name, void* object);
    void* RemoveObject(const char* name);

    unsigned long AddFacility(bFacility* facility);
    bFacility* GetFacility(unsigned short id);

    bCountry* Country() const { return country.get(); }
    unsigned long SetCodePage(uint32_t codePage);  // a bCodePage

    bModule* ResourceModule();
    bModule* SetResourceCurrent();
    bModule* GetCurrentModule();
    bModule* SetCurrentModule(bModule* module);
    // The current message file is the process's, made when the library is
    // loaded: it needs no application object.
    static void SetCurrentMsgFile(const char* fileName);
    static bString GetCurrentMsgFile();

    // The field type registry: one object per type id, in registration
    // order, owned by the registry.  InitFieldTypes registers the library's
    // types; the other three call it while the registry does not exist.
    void InitFieldTypes();
    // False when a type with the same id is registered (the caller keeps
    // type); otherwise the registry owns it.  A null module stands for
    // GetCurrentModule().
    unsigned long AddFieldDataType(fDataType* type, bModule* module = nullptr);
    fDataType* GetFieldDataType(unsigned short id);
    bModule* GetFieldModule(unsigned short id);

    static unsigned long Beep(unsigned long frequency, unsigned long duration);
    static unsigned long Alarm(AlarmType type);

private:
    std::unique_ptr<bMap> objects;
    std::unique_ptr<tDList<bFacility>> facilities;
    std::unique_ptr<bDList> fieldTypes;  // the field type registry, made on first use
    std::unique_ptr<bCountry> country;
    std::unique_ptr<bModule> resourceModule;
};

// The handle of the library's own module, which holds the library's
// resources and is searched for those the current module lacks; 0 when it
// could not be recorded.  The library's own addition to the interface.
unsigned long LibraryModuleHandle();

extern "C" {
// The newest application object; null before the first and once it is destroyed.
bApp* AppPointer(void);
// The application object's resource module; null without an application object.
bModule* GetResourceModule(void);
// Argument and environment blocks of a child; release them with _cpp_free.
char* flattenArgs(const char* program, const char** args);
char* flattenEnv(const char** env);
char* _cpp_strdup(const char* text);
// Blocks of at most 65535 bytes: a larger size answers null.
void* _cpp_malloc(size_t size);
void* _cpp_calloc(size_t count, size_t size);
void _cpp_free(void* block);
}

// ---- Profiles, national settings and files ----------------------------------

// One open profile of the window system: applications holding keys with
// text, integer or raw byte values.
class bProfile {
public:
    // Opens the named profile file with the calling thread's anchor block.
    // A failed open leaves the object unusable: every call then answers its
    // failure result and never reaches another profile.
    explicit bProfile(const char* fileName);
    // Takes the handle (0 for the user and system profiles together).
    explicit bProfile(unsigned long handle);
    ~bProfile();
    bProfile(const bProfile&) = delete;
    bProfile& operator=(const bProfile&) = delete;

    // A new list the caller owns, owning its names: the keys of app, or the
    // applications of the profile when app is null; empty on failure.
    tDList<bString>* EnumProfileNames(const char* app);
    // Makes sure app exists; an existing application keeps its keys.
    unsigned long AddApp(const char* app);

    // Text value, at most 255 characters; empty when missing.
    bString GetKeyValue(const char* app, const char* key);
    unsigned long SetKeyValue(const char* app, const char* key, const char* value);
    // Integer value; defaultValue when missing or not a number.
    long GetKeyValue(const char* app, const char* key, long defaultValue);
    // Stored as signed decimal text; a value beyond 32 bits is refused.
    unsigned long SetKeyValue(const char* app, const char* key, long value);
    // Raw bytes into buffer (*length bytes of room), or into a new buffer the
    // caller releases with delete[] when buffer is null.  Answers the buffer
    // with *length the bytes read, or null with *length 0.
    unsigned char* GetKeyValue(const char* app, const char* key, unsigned char* buffer,
                               unsigned long* length);
    unsigned long SetKeyValue(const char* app, const char* key, unsigned char* data,
                              unsigned long length);

    unsigned long Handle() const { return handle; }
    bool IsOpen() const { return usable; }

private:
    uint32_t handle;
    bool usable;  // false after a failed open: handle 0 would be the user's profile
};

typedef int32_t bCountryCode;  // 0: the window system's settings
typedef uint32_t bCodePage;

// The national settings that formatting reads, from the "PM_National"
// application of the user's profile (country 0) or from the system's
// country information of a country and code page.  Immutable once built.
class bCountry {
public:
    bCountry(bCountryCode country, bCodePage codePage);

    // The English name of the country, empty for a code outside the table.
    bString GetCountryName() const;

    int32_t Country() const { return country; }
    uint32_t CodePage() const { return codePage; }
    int32_t DateFormat() const { return dateFormat; }  // 0 MDY, 1 DMY, 2 YMD
    char DateSeparator() const { return dateSeparator; }
    int32_t TimeFormat() const { return timeFormat; }  // 1 24-hour clock
    char TimeSeparator() const { return timeSeparator; }
    const bString& MorningSuffix() const { return morningSuffix; }
    const bString& AfternoonSuffix() const { return afternoonSuffix; }
    const bString& CurrencySymbol() const { return currencySymbol; }
    char ThousandsSeparator() const { return thousandsSeparator; }
    char DecimalSeparator() const { return decimalSeparator; }
    int32_t CurrencySpace() const { return currencySpace; }
    int32_t DecimalPlaces() const { return decimalPlaces; }
    // 0 symbol before the amount, 1 after it, 2 in place of the decimal separator.
    int32_t CurrencyPosition() const { return currencyPosition; }
    int32_t LeadingZero() const { return leadingZero; }
    char ListSeparator() const { return listSeparator; }

private:
    void fromProfile();
    void fromCountryInfo(bCountryCode code, bCodePage page);
    void setCurrencyFormat(uint32_t format);

    int32_t country = 0;
    uint32_t codePage = 0;
    int32_t dateFormat = 0;
    char dateSeparator = 0;
    int32_t timeFormat = 0;
    char timeSeparator = 0;
    bString morningSuffix;
    bString afternoonSuffix;
    bString currencySymbol;
    char thousandsSeparator = 0;
    char decimalSeparator = 0;
    int32_t currencySpace = 0;
    int32_t decimalPlaces = 0;
    int32_t currencyPosition = 0;
    int32_t leadingZero = 0;
    char listSeparator = 0;
};

// The country settings that one conversion of numbers, dates, times or
// amounts reads: the application object's, or without one the window
// system's, taken when this is made so that new settings apply from the next
// conversion on.  Keep it no longer than the conversion: the application
// object may replace its settings afterwards.
class bCurrentCountry {
public:
    // Inline: conversions make one each, and with an application object
    // this is no more than reading its settings.
    bCurrentCountry() {
        bApp* app = AppPointer();
        country = app && app->Country() ? app->Country() : System();
    }
    bCurrentCountry(const bCurrentCountry&) = delete;
    bCurrentCountry& operator=(const bCurrentCountry&) = delete;

    const bCountry& Get() const { return *country; }

private:
    // The window system's settings, read into spare.
    const bCountry* System();

    std::optional<bCountry> spare;  // the window system's, without an application object
    const bCountry* country;
};

class bDirectory;  // accepted and ignored by bFile

// Origin of bFile::Seek (the platform's values).
enum bFilePosition : uint32_t { bFileBegin = 0, bFileCurrent = 1, bFileEnd = 2 };

// A file opened for reading by name, with a mode string: r, w, a (each with
// an optional "+" for read-write) and the sharing letters x (deny read and
// write; x+ deny write) and n (deny read; n+ deny none).  Keeps the return
// code of its last platform call.
class bFile {
public:
    static constexpr uint32_t notOpen = 0xFFFF;

    explicit bFile(const char* name, bDirectory* directory = nullptr);
    ~bFile();
    bFile(const bFile&) = delete;
    bFile& operator=(const bFile&) = delete;

    // Opening an open file closes it first.
    unsigned short Open(const char* mode, unsigned short openMode, unsigned short attribute);
    // Reads size x count bytes; answers the number read.
    unsigned long Read(void* buffer, unsigned short size, unsigned short count);
    // Reads one line (without CR LF) into line, which has room for size + 1
    // bytes; a longer line comes in pieces of size bytes.  Null at the end of
    // the file or on an error.
    char* Read(char* line, unsigned short size);
    unsigned long Seek(long offset, bFilePosition origin);
    // The current position, -1 when it cannot be had.
    long Position();
    unsigned short Close();

    bool IsOpen() const { return handle != notOpen; }
    unsigned long LastResult() const { return lastResult; }
    const char* Name() const { return name.get(); }

private:
    uint32_t handle = notOpen;
    uint32_t lastResult = 0;
    std::unique_ptr<char[]> name;
};

#endif
