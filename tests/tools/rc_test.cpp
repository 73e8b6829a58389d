// The resource compiler: string-table bundles, raw data, embedded files,
// the script's errors, the generated source and the command.
#include "rc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using tsr::rc::Compile;
using tsr::rc::Compiled;
using Bytes = std::vector<uint8_t>;

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed compile
// the caller gets an empty Compiled, so tests check resources.size() with ASSERT before they
// index.
Compiled MustCompile(const std::string& script, const std::string& baseDir = ".") {
    Compiled compiled;
    std::string error;
    EXPECT_TRUE(Compile(script, "test.rc", baseDir, &compiled, &error)) << error;
    return compiled;
}

// The bytes of a bundle whose entries are the given texts (16 of them).
Bytes Bundle(unsigned codePage, const std::vector<std::string>& entries) {
    // Low byte first: code page 850 is 0x0352 and is stored as 0x52, 0x03.
    Bytes data{static_cast<uint8_t>(codePage), static_cast<uint8_t>(codePage >> 8)};
    for (size_t i = 0; i < 16; ++i) {
        std::string text = i < entries.size() ? entries[i] : std::string();
        // The length byte counts the NUL, so an entry past the given texts becomes the two bytes
        // 1, 0.
        data.push_back(static_cast<uint8_t>(text.size() + 1));
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
    }
    return data;
}

// A folder of files for one test process.
class Folder {
public:
    // The process id keeps test processes that run at the same time out of each other's files. Two
    // Folders alive in one process would share the path.
    Folder() : path_("/tmp/tsrrc." + std::to_string(getpid())) { mkdir(path_.c_str(), 0700); }
    ~Folder() {
        // The files must go first, since rmdir removes only an empty directory. A listed file that
        // was never created just makes unlink fail, which is ignored.
        for (const std::string& file : files_) unlink(file.c_str());
        rmdir(path_.c_str());
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string file = path_ + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its name is returned.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        files_.push_back(file);
        return file;
    }
    // Reserves a path for a file that the command under test will write, so that the destructor
    // deletes it too.
    std::string Name(const std::string& name) {
        files_.push_back(path_ + "/" + name);
        return files_.back();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> files_;
};

// A bitmap file of one pel: the 12-byte header, a table of two RGB entries
// and one row of bits; at base bytes into a bitmap array.
std::string TinyBitmap(char base = 0) {
    // The length is passed because the literal holds NULs, at which the plain constructor would
    // stop. The parts add up to it: 14 + 12 + 6 + 4 = 36 (0x24), and the bits start at 14 + 12 + 6
    // = 32 (0x20).
    std::string file(
        "BM\x24\0\0\0\0\0\0\0\x20\0\0\0"      // file header, bits at 32
        "\x0c\0\0\0\x01\0\x01\0\x01\0\x01\0"  // 1 x 1, 1 plane, 1 bit
        "\0\0\0\xff\xff\xff"                  // black, white
        "\x80\0\0\0",
        36);
    // The offset of the bits counts from the start of the whole file, not of this image. Behind a
    // 14-byte array header it becomes 32 + 14 = 46.
    file[10] = static_cast<char>(file[10] + base);
    return file;
}

// A pointer file of one pel, transparent (AND 1, XOR 0), of the given type
// ("PT", "IC"...): the 12-byte header, a table of two RGB entries and the
// two rows of the mask; at base bytes into a bitmap array.
std::string TinyPointer(const char* type, char base = 0) {
    // The height is 2 for one pel because the AND row and the XOR row are stacked in one mask. The
    // size is 14 + 12 + 6 + 8 = 40 (0x28).
    std::string file(
        "PT\x28\0\0\0\0\0\0\0\x20\0\0\0"      // file header, bits at 32
        "\x0c\0\0\0\x01\0\x02\0\x01\0\x01\0"  // 1 x 2, 1 plane, 1 bit
        "\0\0\0\xff\xff\xff"                  // black, white
        "\x80\0\0\0\0\0\0\0",                 // AND row, XOR row
        40);
    file[0] = type[0];
    file[1] = type[1];
    file[10] = static_cast<char>(file[10] + base);
    return file;
}

// The header of a bitmap array's only entry (the display size 0 x 0).
std::string ArrayHeader() { return std::string("BA\x10\0\0\0\0\0\0\0\0\0\0\0", 14); }

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison in the test.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ResourceCompiler, StringsAreStoredInBundlesOfSixteen) {
    // With its NUL this text has length 200, which is above 127 and so also shows that the length
    // byte is unsigned.
    std::string longText(199, 'x');
    // Id 1 has no comma before its text, because the comma is optional. Id 17 falls into bundle 17
    // / 16 + 1 = 2 as entry 17 % 16 = 1.
    Compiled compiled = MustCompile("STRINGTABLE LOADONCALL\nBEGIN\n  0, \"zero\"\n  1 \"" +
                                    longText + "\"\n  2, \"two\"\n  17, \"seventeen\"\nEND\n");
    ASSERT_EQ(compiled.resources.size(), 2u);
    EXPECT_EQ(compiled.resources[0].type, 5u);
    EXPECT_EQ(compiled.resources[0].id, 1u);
    EXPECT_EQ(compiled.resources[0].data, Bundle(850, {"zero", longText, "two"}));
    // The code page takes 2 bytes and the entry "zero" takes 1 + 4 + 1 = 6, so the length byte of
    // entry 1 is at index 8.
    EXPECT_EQ(compiled.resources[0].data[2 + 5 + 1], 200);  // the long entry's length byte
    EXPECT_EQ(compiled.resources[1].id, 2u);
    EXPECT_EQ(compiled.resources[1].data, Bundle(850, {"", "seventeen"}));
}

TEST(ResourceCompiler, CodePageDefinesAndSeveralTablesMerge) {
    // Both tables add to bundle 1, which is written only after the whole script is parsed; hence
    // one resource holding ids 3 and 4, with code page 437 for both.
    Compiled compiled = MustCompile(
        "#define ID_NAME 3\nCODEPAGE 437\nSTRINGTABLE { ID_NAME, \"three\" }\n"
        "/* a second table */ STRINGTABLE BEGIN 4, \"four\" END // done\n");
    ASSERT_EQ(compiled.resources.size(), 1u);
    EXPECT_EQ(compiled.resources[0].data, Bundle(437, {"", "", "", "three", "four"}));
}

TEST(ResourceCompiler, StringEscapes) {
    struct Case {
        const char* literal;
        std::string text;
    };
    // The raw literals reach the compiler with their backslashes intact. A doubled quote inside a
    // string gives one quote, while a blank between two strings joins them. The empty string still
    // defines its id, so a bundle is produced even though all its entries are empty.
    for (const Case& c : std::vector<Case>{{R"("a\tb\nc")", "a\tb\nc"},
                                           {R"("q\"q""q")", "q\"q\"q"},
                                           {R"("\\\x41\101\7")", std::string("\\AA\a")},
                                           {R"("one" "two")", "onetwo"},
                                           {R"("")", ""}}) {
        Compiled compiled = MustCompile(std::string("STRINGTABLE BEGIN 0, ") + c.literal + " END");
        ASSERT_EQ(compiled.resources.size(), 1u) << c.literal;
        EXPECT_EQ(compiled.resources[0].data, Bundle(850, {c.text})) << c.literal;
    }
}

TEST(ResourceCompiler, RawDataWordsLongsAndBytes) {
    // The commas are optional, and "0x1234 -1" is two numbers, not a subtraction. Numbers without
    // L take 2 bytes, so -1 becomes FF FF; with L they take 4, so 5L becomes 05 00 00 00. The
    // string adds its two bytes without a NUL.
    Compiled compiled = MustCompile("RCDATA 12 BEGIN 1, 0x1234 -1, 0x89ABCDEFL, 5L \"ab\" END");
    ASSERT_EQ(compiled.resources.size(), 1u);
    EXPECT_EQ(compiled.resources[0].type, 9u);
    EXPECT_EQ(compiled.resources[0].id, 12u);
    EXPECT_EQ(compiled.resources[0].data, (Bytes{0x01, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0xEF, 0xCD,
                                                 0xAB, 0x89, 0x05, 0x00, 0x00, 0x00, 'a', 'b'}));
}

TEST(ResourceCompiler, FilesAreEmbeddedWhole) {
    Folder folder;
    const std::string pointer = TinyPointer("PT");
    folder.Write("arrow.ptr", pointer);
    folder.Write("image.bmp", TinyBitmap());
    // An empty file is valid for RESOURCE, which checks no contents, and must give a resource
    // without data.
    folder.Write("blob.dat", "");
    Compiled compiled = MustCompile(
        "POINTER 1 arrow.ptr\nICON 2 \"arrow.ptr\"\nBITMAP 3 PRELOAD image.bmp\nRESOURCE 300 4 "
        "blob.dat\n",
        folder.path());
    // The order is by type, then id: 1/1, 1/2, 2/3, 300/4. ICON is stored under the pointer type
    // 1, so icons and pointers share one range of ids.
    ASSERT_EQ(compiled.resources.size(), 4u);
    EXPECT_EQ(compiled.resources[0].type, 1u);
    EXPECT_EQ(compiled.resources[0].data, Bytes(pointer.begin(), pointer.end()));
    EXPECT_EQ(compiled.resources[1].type, 1u);
    EXPECT_EQ(compiled.resources[1].id, 2u);
    EXPECT_EQ(compiled.resources[2].type, 2u);
    const std::string bitmap = TinyBitmap();
    EXPECT_EQ(compiled.resources[2].data, Bytes(bitmap.begin(), bitmap.end()));
    EXPECT_EQ(compiled.resources[3].type, 300u);
    EXPECT_TRUE(compiled.resources[3].data.empty());
    // One input is listed for each file statement, so arrow.ptr, embedded twice, counts twice.
    EXPECT_EQ(compiled.inputs.size(), 4u);
}

TEST(ResourceCompiler, ErrorsNameTheLine) {
    struct Case {
        std::string script;
        std::string error;
    };
    // Each script fails in one way, and the line breaks in it place the fault on the line expected
    // in the message. The limits are tried from just outside or beyond: 255 bytes where 254 fit
    // beside the NUL in the length byte, and 70000 where 16 bits end at 65535.
    for (const Case& c : std::vector<Case>{
             {"STRINGTABLE BEGIN\n 1, \"open\nEND", "test.rc:2: unterminated string"},
             {"STRINGTABLE BEGIN\n 1, \"a\"\n 1, \"b\"\nEND",
              "test.rc:3: string id 1 defined twice"},
             {"STRINGTABLE BEGIN\n 1, \"" + std::string(255, 'y') + "\" END",
              "test.rc:2: string 1 is longer than 254 bytes"},
             {"STRINGTABLE BEGIN 1, \"a\\q\" END", "test.rc:1: unknown escape in string"},
             {"STRINGTABLE BEGIN 70000, \"a\" END", "test.rc:1: string id out of range"},
             {"STRINGTABLE BEGIN 1, \"a\"", "test.rc:1: expected END"},
             {"STRINGTABLE BEGIN UNDEFINED, \"a\" END", "test.rc:1: expected a string id"},
             {"\n\nMENU 1", "test.rc:3: unknown statement 'MENU'"},
             {"BITMAP 1 missing.bmp", "test.rc:1: cannot read missing.bmp"},
             {"RCDATA 1 BEGIN 70000 END", "test.rc:1: number out of range"},
             {"RCDATA 1 BEGIN 1 RCDATA 2 BEGIN 2 END", "test.rc:1: expected a number or a string"},
             {"RCDATA 1 { 1 }\nRCDATA 1 { 2 }", "test.rc:2: resource 9/1 defined twice"},
             {"STRINGTABLE BEGIN 1, \"a\" END @", "test.rc:1: unexpected character '@'"},
             // Bytes that a terminal would act on are shown escaped.
             {"STRINGTABLE BEGIN 1, \"a\" END \x07", "test.rc:1: unexpected character '\\x07'"},
             {"\x1b[2J", "test.rc:1: unexpected character '\\x1b'"},
             {"\xff", "test.rc:1: unexpected character '\\xff'"},
             {"BITMAP 1 \"bad\x1b]0;name\x07.bmp\"",
              "test.rc:1: cannot read bad\\x1b]0;name\\x07.bmp"},
         }) {
        Compiled compiled;
        // A leftover entry shows that Compile clears the result on failure and does not merely
        // leave it alone.
        compiled.inputs.push_back("stale");
        std::string error;
        // The base directory does not exist, so the relative names in the BITMAP cases cannot be
        // opened.
        EXPECT_FALSE(Compile(c.script, "test.rc", "/nonexistent", &compiled, &error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_TRUE(compiled.resources.empty() && compiled.inputs.empty());
    }
}

// A bitmap, pointer or icon statement takes only an image of its kind,
// told by the file's first bytes.
TEST(ResourceCompiler, ImagesMustBeOfTheirKind) {
    // The length keeps the NULs: 8 bytes of signature, 4 of chunk length and 4 of chunk name. The
    // compiler compares only the signature, so this fragment passes as a PNG.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string bitmapError = " is not a bitmap (bitmap file or bitmap array)";
    const std::string pointerError =
        " is not a pointer or icon (pointer, icon, bitmap array or PNG file)";
    struct Case {
        const char* statement;
        std::string bytes;
        std::string error;  // empty: accepted
    };
    // Two stages are tried: the leading bytes decide "is not a ...", and the reader then decides
    // "not a readable image". Literals such as "BM\x10\0" end at their first NUL and so hold 3
    // bytes, enough for the signature but not for the header. Cutting the array's bitmap to 30
    // bytes leaves 30 - 14 - 12 = 4 of the 6 colour table bytes. "BA" opens both kinds of array,
    // so a bitmap array given to POINTER is refused only by the reader.
    for (const Case& c : std::vector<Case>{
             {"BITMAP", TinyBitmap(), ""},
             {"BITMAP", ArrayHeader() + TinyBitmap(14), ""},
             {"BITMAP", "BM\x10\0",
              "test.rc:1: image is not a readable image: truncated file header"},
             {"BITMAP", TinyBitmap().substr(0, 35),
              "test.rc:1: image is not a readable image: truncated bits"},
             {"BITMAP", ArrayHeader() + TinyBitmap(14).substr(0, 30),
              "test.rc:1: image is not a readable image: truncated colour table"},
             {"BITMAP", png, "test.rc:1: image" + bitmapError},
             {"BITMAP", "PT\x10\0", "test.rc:1: image" + bitmapError},
             {"BITMAP", "B", "test.rc:1: image" + bitmapError},
             {"BITMAP", "", "test.rc:1: image" + bitmapError},
             {"POINTER", TinyPointer("PT"), ""},
             {"POINTER", ArrayHeader() + TinyPointer("PT", 14), ""},
             {"POINTER", png, ""},
             {"ICON", TinyPointer("IC"), ""},
             {"POINTER", TinyPointer("CP"),
              "test.rc:1: image is not a readable image: truncated colour header"},
             {"ICON", "CI\x10\0",
              "test.rc:1: image is not a readable image: truncated file header"},
             {"POINTER", TinyPointer("PT").substr(0, 36),
              "test.rc:1: image is not a readable image: truncated bits"},
             {"POINTER", ArrayHeader() + TinyBitmap(14),
              "test.rc:1: image is not a readable image: not a pointer or icon"},
             {"ICON", png, ""},
             {"POINTER", "BM\x10\0", "test.rc:1: image" + pointerError},
             {"ICON", "GIF89a", "test.rc:1: image" + pointerError},
             {"ICON", png.substr(0, 7), "test.rc:1: image" + pointerError},
             {"POINTER", "", "test.rc:1: image" + pointerError},
         }) {
        // Made anew for each case: its destructor clears the directory before the next case, and
        // the Folder after the loop, use the same path.
        Folder folder;
        folder.Write("image", c.bytes);
        Compiled compiled;
        std::string error;
        bool ok = Compile(std::string(c.statement) + " 1 image\n", "test.rc", folder.path(),
                          &compiled, &error);
        EXPECT_EQ(ok, c.error.empty()) << c.statement << " " << ::testing::PrintToString(c.bytes);
        // Compile writes the error only on failure, so an accepted image must leave it empty.
        EXPECT_EQ(error, c.error) << c.statement;
        if (ok) {
            EXPECT_EQ(compiled.resources.at(0).data, Bytes(c.bytes.begin(), c.bytes.end()));
        }
    }
    // Other resources take any bytes.
    Folder folder;
    folder.Write("image", "GIF89a");
    // Type 2 is also what BITMAP produces, yet the bytes are accepted: the check belongs to the
    // statement, not to the type number.
    EXPECT_EQ(MustCompile("RESOURCE 2 1 image\n", folder.path()).resources.size(), 1u);
}

TEST(ResourceCompiler, SourceRegistersTheTable) {
    Compiled compiled = MustCompile("RCDATA 7 BEGIN \"hi\" END");
    std::string source = tsr::rc::EmitSource(compiled, "x.rc");
    EXPECT_NE(source.find("#include <os2/tsrres.h>"), std::string::npos);
    // The bytes of "hi" in hex. The table row looked for next holds type 9, id 7, size 2 and the
    // name of the data array.
    EXPECT_NE(source.find("0x68, 0x69,"), std::string::npos);
    EXPECT_NE(source.find("{9, 7, 2, kData0}"), std::string::npos);
    EXPECT_NE(source.find("TsrRegisterResources(kResources"), std::string::npos);
    EXPECT_NE(source.find("TsrUnregisterResources(kResources)"), std::string::npos);
    // An empty script registers nothing and needs no platform header.
    EXPECT_EQ(tsr::rc::EmitSource(MustCompile("// nothing\n"), "x.rc").find("#include"),
              std::string::npos);
}

// Answers the command's exit code, or -1 if it did not exit normally. The arguments pass through
// the shell unquoted, so paths in them must hold no blanks. Error output is dropped because some
// calls are meant to fail.
int RunCompiler(const std::string& arguments) {
    int status = std::system((std::string(TSRTEST_RC) + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ResourceCompiler, CommandWritesSourceAndDependencies) {
    Folder folder;
    // Must be a real bitmap in spite of its name, since the BITMAP statement below checks the
    // contents.
    folder.Write("data.bin", TinyBitmap());
    std::string script = folder.Write("ok.rc", "RCDATA 1 { 1 }\nBITMAP 2 data.bin\n");
    std::string output = folder.Name("ok.cpp"), depfile = folder.Name("ok.d");
    ASSERT_EQ(RunCompiler("-o " + output + " --depfile " + depfile + " " + script), 0);
    // The bitmap gets kData0 although the script names it second, because type 2 sorts before
    // RCDATA's type 9. Its size is the 36 bytes of TinyBitmap.
    EXPECT_NE(ReadAll(output).find("{2, 2, 36, kData0}"), std::string::npos);
    // The script comes before the files it embeds. data.bin is named without a folder in the
    // script but is listed with the script's own folder.
    EXPECT_EQ(ReadAll(depfile), output + ": " + script + " " + folder.path() + "/data.bin\n");

    std::string bad = folder.Write("bad.rc", "STRINGTABLE BEGIN 1 END\n");
    // A script that does not compile and a script that does not exist both give 1; a call without
    // arguments gives 2.
    EXPECT_EQ(RunCompiler("-o " + folder.Name("bad.cpp") + " " + bad), 1);
    EXPECT_EQ(RunCompiler(folder.path() + "/absent.rc"), 1);
    EXPECT_EQ(RunCompiler(""), 2);
}

}  // namespace
