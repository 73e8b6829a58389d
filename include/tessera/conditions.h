// Conditions raised by application code on thread objects, message
// facilities that turn them into text, the window system's severity names and
// the record of a processor or system exception.
#ifndef TESSERA_CONDITIONS_H
#define TESSERA_CONDITIONS_H

#include <tessera/collections.h>
#include <tessera/text.h>

#include <cstdint>

class bThread;

// Streamed into a condition to end it; condDispatch hands it to its thread.
enum bCondTerminator : uint32_t { condDispatch = 0 };

// One error or warning: id, class mask, code (its low 16 bits are the message
// number), an optional source location and text arguments, each stored with
// its terminating zero in a buffer of fixed capacity.
class bCondition {
public:
    bCondition(unsigned short id, unsigned long mask, long code, unsigned int capacity);
    explicit bCondition(unsigned int capacity);
    ~bCondition();
    bCondition(const bCondition&) = delete;
    // Copies everything but the queue link and the thread.
    bCondition& operator=(const bCondition& other);

    // Reuses the record with no arguments and no location; the buffer stays.
    void Set(unsigned short id, unsigned long mask, long code);
    // The next (older) condition of the same queue, or null.
    bCondition* GetNext() const;

    // True when stored (possibly cut), false when the buffer was full.
    unsigned long AddArgument(const char* text);
    bCondition& operator<<(const char* text);
    bCondition& operator<<(long value);
    bCondition& operator<<(int value);
    // condDispatch: ConditionNotify(class mask, 1) on the condition's thread,
    // which destroys the condition; answers that call's result. Without a
    // thread, or for any other value, nothing happens and the answer is 0.
    unsigned long operator<<(bCondTerminator terminator);

    void SetLocation(unsigned short number, unsigned short line);
    // Keeps the first 12 characters of file.
    void SetFileLocation(const char* file, unsigned short line);

    // Points the n entries of table at the arguments in order, the entries
    // past the last argument at an empty string; answers table.
    char** ArgPointers(char** table, unsigned short n) const;

    unsigned short Id() const { return id; }
    unsigned long Mask() const { return mask; }
    long Code() const { return code; }
    unsigned short Location() const { return location; }
    unsigned short Line() const { return line; }
    const char* File() const { return file; }
    unsigned short ArgCount() const { return count; }
    unsigned short ArgLength() const { return length; }
    unsigned short Capacity() const { return capacity; }
    bThread* Thread() const { return thread; }

    static constexpr unsigned fileSize = 13;  // 12 characters and a NUL

private:
    friend class bThread;

    // A buffer of capacity bytes (at most 65535); none when it cannot be had.
    void allocate(unsigned int size);
    void append(const char* text, size_t size);
    void clearLocation();

    bSNode link{this};
    uint16_t capacity = 0;
    uint16_t length = 0;
    bThread* thread = nullptr;
    uint32_t mask;
    int32_t code;
    uint16_t id;
    uint16_t location = 0;
    uint16_t line = 0;
    uint16_t count = 0;
    char file[fileSize] = {};
    char* buffer = nullptr;
};

// A message facility: a named message file (and a help file) that turns a
// condition into text with its first nine arguments inserted.
class bFacility {
public:
    bFacility();
    bFacility(unsigned short id, const char* name, const char* msgFile);
    virtual ~bFacility();

    // Writes the message of the condition's code from the message file into
    // buffer; true when text was produced.
    virtual unsigned long FormatConditionString(bCondition* condition, char* buffer,
                                                unsigned short size);

    void SetName(const char* name);
    void SetFacilityId(unsigned short id);
    void SetMsgFilename(const char* file);
    void SetHelpFilename(const char* file, unsigned short number);

    const char* Name() const { return name; }
    const char* MsgFilename() const { return msgFile; }
    const char* HelpFilename() const { return helpFile; }
    unsigned short FacilityId() const { return facilityId; }
    unsigned short HelpNumber() const { return helpNumber; }

private:
    bString name;
    bString msgFile;
    bString helpFile;
    uint16_t facilityId = 0;
    uint16_t helpNumber = 0;
};

extern "C" {
// "NOERROR", "WARNING", "ERROR", "SEVERE", "UNRECOVERABLE" for 0, 4, 8, 12,
// 16; the empty string for any other value.
const char* SeverityString(unsigned short severity);
}

// A system exception code without its top 15 bits: its low 17 bits.
using ExceptionNum = uint32_t;

// What an exception handler of a thread learns of an exception, and the
// process-level exception services.
class bException {
public:
    ExceptionNum number = 0;
    uintptr_t* parameters = nullptr;  // the report's parameters, or null
    uintptr_t controlValue = 0;       // first value of the context's control group
    uintptr_t integerValue = 0;       // first value of the integer group
    void* floatingPointArea = nullptr;
    uint32_t segmentValue = 0;  // first value of the segment group
    bThread* thread = nullptr;

    // Enters a must-complete section: the new nesting, or -1 on failure.
    static long Hold();
    // Leaves one level: the remaining nesting, or -1 on failure.
    static long Release();
    // Raises the exception number | 0xC0000000; the platform's return code.
    static unsigned long Cause(ExceptionNum number);
    static unsigned long SignalAcknowledge(unsigned long signal);
    // No pop-up reports of hard errors and exceptions (DosError(2)).
    static unsigned long DisableReport();
    // Reports again (DosError(1)).
    static unsigned long EnableReport();
};

#endif
