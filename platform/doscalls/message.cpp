// Message retrieval from message files in message source form:
//
//   ; comment lines (only before the component line)
//   ; codepage=850,437         (optional: the code pages of the file)
//   ABC                        (the three-character component)
//   ABC0001E: first line of message 1 with insert %1
//   continuation line of message 1
//   ABC0002I: message 2
//
// The letter after the number is the message type (E error, W warning, I
// information, H help, P prompt, ...).  Error and warning messages are
// returned with their id in front ("ABC0001: "), as the platform shows them.
// Every line of a message ends with CR LF in the returned text; empty lines
// at the end of a message are dropped.
//
// A file name is looked for as given (relative to the working folder), then,
// when it names no folder, in the program's folder and in the folders listed
// in the DPATH environment variable (separated by ':' or ';'); in each place
// the name as given is tried first, then in lower case.  A bound-message
// segment is searched before any folder.  Parsed files are cached, and read
// again when the file changes.
//
// Failures place the platform's own message in the buffer:
//   318 "SYS0318: Message file NAME cannot be found."
//   317 "SYS0317: The system cannot find message ABC0005 in message file NAME."
//   319 "SYS0319: Message file NAME is not a valid message file."
//   320 "SYS0320: The number of message inserts is more than 9."
// A text longer than the buffer is cut to fit and answers 316.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tsr::dos {
namespace {

constexpr ULONG kMaxInserts = 9;

struct Message {
    char type = 'I';
    std::string text;  // lines ended by CR LF
};

struct MessageFile {
    std::string component;
    std::vector<USHORT> codePages;  // from the codepage comment; may be empty
    std::unordered_map<ULONG, Message> messages;
};

using FilePtr = std::shared_ptr<const MessageFile>;

// ---- Parsing -----------------------------------------------------------------

std::vector<std::string> SplitLines(const std::string& source) {
    std::vector<std::string> lines;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// "; codepage=850,437" in the comments before the component line.
void ReadCodePages(const std::string& comment, std::vector<USHORT>& codePages) {
    std::string text = Trimmed(comment.substr(1));
    static const char kKey[] = "codepage=";
    if (strncasecmp(text.c_str(), kKey, sizeof kKey - 1) != 0) return;
    std::istringstream list(text.substr(sizeof kKey - 1));
    std::string item;
    while (std::getline(list, item, ','))
        if (unsigned long value = strtoul(item.c_str(), nullptr, 10); value > 0 && value <= 0xFFFF)
            codePages.push_back(static_cast<USHORT>(value));
}

bool IsComponent(const std::string& text) {
    if (text.size() != 3) return false;
    for (char c : text)
        if (!isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// "ABC0001E: text": answers the number, the type and where the text starts.
bool IsHeader(const std::string& line, const std::string& component, ULONG* number, char* type,
              size_t* textStart) {
    if (line.size() < 9 || line.compare(0, 3, component) != 0 || line[8] != ':') return false;
    for (size_t i = 3; i < 7; ++i)
        if (!isdigit(static_cast<unsigned char>(line[i]))) return false;
    if (!isalpha(static_cast<unsigned char>(line[7])) && line[7] != '?') return false;
    *number = static_cast<ULONG>(strtoul(line.substr(3, 4).c_str(), nullptr, 10));
    *type = static_cast<char>(toupper(static_cast<unsigned char>(line[7])));
    *textStart = line.size() > 9 && line[9] == ' ' ? 10 : 9;
    return true;
}

std::string JoinLines(std::vector<std::string> lines) {
    while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Null when the source is not a message file.
FilePtr Parse(const std::string& source) {
    auto file = std::make_shared<MessageFile>();
    std::vector<std::string> lines = SplitLines(source);
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::string line = Trimmed(lines[i]);
        if (line.empty()) continue;
        if (line[0] != ';') break;
        ReadCodePages(line, file->codePages);
    }
    if (i == lines.size() || !IsComponent(Trimmed(lines[i]))) return nullptr;
    file->component = Trimmed(lines[i]);

    ULONG number = 0;
    char type = 0;
    std::vector<std::string> body;
    bool open = false;
    auto finish = [&] {
        if (open) file->messages.emplace(number, Message{type, JoinLines(body)});
        body.clear();
    };
    for (++i; i < lines.size(); ++i) {
        ULONG nextNumber = 0;
        char nextType = 0;
        size_t start = 0;
        if (IsHeader(lines[i], file->component, &nextNumber, &nextType, &start)) {
            finish();
            open = true;
            number = nextNumber;
            type = nextType;
            body.push_back(lines[i].substr(start));
        } else if (open) {
            body.push_back(lines[i]);
        }
    }
    finish();
    return file;
}

// ---- Finding and caching files -------------------------------------------------

bool IsRegularFile(const std::string& path, struct stat* info) {
    return stat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

std::string LowerLastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t from = slash == std::string::npos ? 0 : slash + 1;
    std::string lowered = path;
    for (size_t i = from; i < lowered.size(); ++i)
        lowered[i] = static_cast<char>(tolower(static_cast<unsigned char>(lowered[i])));
    return lowered;
}

std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, static_cast<size_t>(n));
        folders.push_back(path.substr(0, path.rfind('/')));
    }
    if (const char* dpath = getenv("DPATH")) {
        std::string list(dpath);
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find_first_of(":;", start);
            if (end == std::string::npos) end = list.size();
            if (end > start) folders.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return folders;
}

// The path of the named file, or empty.
std::string Locate(const std::string& name, struct stat* info) {
    if (name.empty()) return std::string();
    std::vector<std::string> places{name};
    if (name.find('/') == std::string::npos)
        for (const std::string& folder : SearchFolders()) places.push_back(folder + "/" + name);
    for (const std::string& place : places)
        for (const std::string& path : {place, LowerLastComponent(place)})
            if (IsRegularFile(path, info)) return path;
    return std::string();
}

struct CachedFile {
    time_t modified = 0;
    long modifiedNs = 0;
    off_t size = 0;
    FilePtr file;
};

struct MessageCache {
    std::mutex lock;
    std::unordered_map<std::string, CachedFile> byPath;
    std::unordered_map<std::string, FilePtr> bound;  // by source text
};

MessageCache& Cache() {
    static MessageCache* cache = new MessageCache;
    return *cache;
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    *text = whole.str();
    return true;
}

const char* LastComponent(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// A file bound into the segment under that name, or null.
const char* BoundSource(const MSGSEG* segment, const std::string& name) {
    if (!segment || !segment->aFiles) return nullptr;
    for (ULONG i = 0; i < segment->cFiles; ++i) {
        const MSGSEGFILE& entry = segment->aFiles[i];
        if (entry.pszFile && entry.pszSource &&
            strcasecmp(LastComponent(tsr::Chars(entry.pszFile)), LastComponent(name.c_str())) == 0)
            return tsr::Chars(entry.pszSource);
    }
    return nullptr;
}

// Loads the named file: NO_ERROR, ERROR_MR_UN_ACC_MSGF or ERROR_MR_INV_MSGF_FORMAT.
APIRET Load(const MSGSEG* segment, const std::string& name, FilePtr* file) {
    MessageCache& cache = Cache();
    if (const char* source = BoundSource(segment, name)) {
        std::lock_guard<std::mutex> hold(cache.lock);
        FilePtr& parsed = cache.bound[source];
        if (!parsed) parsed = Parse(source);
        *file = parsed;
        return parsed ? NO_ERROR : ERROR_MR_INV_MSGF_FORMAT;
    }
    struct stat info;
    std::string path = Locate(name, &info);
    if (path.empty()) return ERROR_MR_UN_ACC_MSGF;
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        auto found = cache.byPath.find(path);
        if (found != cache.byPath.end() && found->second.modified == info.st_mtim.tv_sec &&
            found->second.modifiedNs == info.st_mtim.tv_nsec &&
            found->second.size == info.st_size) {
            *file = found->second.file;
            return *file ? NO_ERROR : ERROR_MR_INV_MSGF_FORMAT;
        }
    }
    std::string source;
    if (!ReadFile(path, &source)) return ERROR_MR_UN_ACC_MSGF;
    FilePtr parsed = Parse(source);
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        cache.byPath[path] =
            CachedFile{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size, parsed};
    }
    *file = parsed;
    return parsed ? NO_ERROR : ERROR_MR_INV_MSGF_FORMAT;
}

// ---- Composing the text --------------------------------------------------------

std::string MessageId(const std::string& component, ULONG number) {
    char digits[16];
    snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(number % 10000));
    return component + digits;
}

// Replaces %1..%count with the inserts; other marks stay as they are.
std::string Expand(const std::string& text, const PCHAR* inserts, ULONG count) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
            static_cast<ULONG>(text[i + 1] - '0') <= count) {
            const char* insert = inserts[text[i + 1] - '1'];
            out += insert ? insert : "";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ErrorText(APIRET rc, const std::string& fileName, const std::string& messageId) {
    switch (rc) {
        case ERROR_MR_UN_ACC_MSGF:
            return "SYS0318: Message file " + fileName + " cannot be found.\r\n";
        case ERROR_MR_MID_NOT_FOUND:
            return "SYS0317: The system cannot find message " + messageId + " in message file " +
                   fileName + ".\r\n";
        case ERROR_MR_INV_MSGF_FORMAT:
            return "SYS0319: Message file " + fileName + " is not a valid message file.\r\n";
        default:
            return "SYS0320: The number of message inserts is more than 9.\r\n";
    }
}

// The text of the message, or a failure with its error text.
APIRET Compose(const MSGSEG* segment, const PCHAR* inserts, ULONG count, ULONG number,
               const std::string& fileName, std::string* text) {
    if (count > kMaxInserts) {
        *text = ErrorText(ERROR_MR_INV_IVCOUNT, fileName, std::string());
        return ERROR_MR_INV_IVCOUNT;
    }
    FilePtr file;
    APIRET rc = Load(segment, fileName, &file);
    if (rc == NO_ERROR) {
        auto found = file->messages.find(number);
        if (found != file->messages.end()) {
            const Message& message = found->second;
            bool withId = message.type == 'E' || message.type == 'W';
            *text = (withId ? MessageId(file->component, number) + ": " : std::string()) +
                    Expand(message.text, inserts, count);
            return NO_ERROR;
        }
        rc = ERROR_MR_MID_NOT_FOUND;
    }
    *text = ErrorText(rc, fileName, MessageId(file ? file->component : std::string(), number));
    return rc;
}

// Copies as much of text as fits, NUL-terminated when there is room; answers
// false when it had to be cut.
bool Deliver(const std::string& text, PCHAR buffer, ULONG size, PULONG written) {
    size_t n = text.size() < size ? text.size() : size;
    if (n > 0) memcpy(buffer, text.data(), n);
    if (n < size) buffer[n] = '\0';
    *written = static_cast<ULONG>(n);
    return n == text.size();
}

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" {

APIRET APIENTRY DosTrueGetMessage(const MSGSEG* pMsgSeg, PCHAR* pTable, ULONG cTable, PCHAR pBuf,
                                  ULONG cbBuf, ULONG msgnumber, PCSZ pszFile, PULONG pcbMsg) {
    if (!pcbMsg || (!pBuf && cbBuf) || (!pTable && cTable)) return ERROR_INVALID_PARAMETER;
    std::string text;
    APIRET rc =
        Compose(pMsgSeg, pTable, cTable, msgnumber, pszFile ? tsr::Chars(pszFile) : "", &text);
    bool whole = Deliver(text, pBuf, cbBuf, pcbMsg);
    if (rc == NO_ERROR && !whole) rc = ERROR_MR_MSG_TOO_LONG;
    return rc;
}

APIRET APIENTRY DosIQueryMessageCP(PCHAR pb, ULONG cb, PCSZ pszFile, PULONG pcbBuf,
                                   const MSGSEG* pMsgSeg) {
    if (!pb || !pcbBuf) return ERROR_INVALID_PARAMETER;
    *pcbBuf = 0;
    FilePtr file;
    APIRET rc = Load(pMsgSeg, pszFile ? tsr::Chars(pszFile) : "", &file);
    if (rc != NO_ERROR) return rc;
    std::vector<USHORT> codePages = file->codePages;
    if (codePages.empty()) {
        ULONG current[1] = {0};
        ULONG count = 0;
        if (DosQueryCp(sizeof current, current, &count) == NO_ERROR && count > 0)
            codePages.push_back(static_cast<USHORT>(current[0]));
    }
    std::vector<USHORT> words{static_cast<USHORT>(codePages.size())};
    words.insert(words.end(), codePages.begin(), codePages.end());
    words.push_back(0);  // language id
    words.push_back(0);  // language sub-id
    ULONG bytes = static_cast<ULONG>(words.size() * sizeof(USHORT));
    if (cb < bytes) return ERROR_BUFFER_OVERFLOW;
    memcpy(pb, words.data(), bytes);
    *pcbBuf = bytes;
    return NO_ERROR;
}

}  // extern "C"
