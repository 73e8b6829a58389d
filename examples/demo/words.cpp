// Words (UTF-8) converted to the process code page, filed in a bMap ordered by
// the national case-insensitive collation of that code page, and written out
// beside the plain byte order.
#include <os2/tsrstr.h>
#include <tessera/os2.h>
#include <tessera/tessera.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "demo.h"

namespace {

constexpr ULONG kUtf8 = 1208;

// Translates text between two code pages (1208: UTF-8) as the platform does;
// answers false when a character has no form in the target code page.
bool convert(ULONG from, ULONG to, const std::string& text, std::string& result) {
    std::vector<char> out(text.size() * 4 + 4);
    if (!WinCpTranslateString(0, from, tsr::Psz(text.c_str()), to, static_cast<ULONG>(out.size()),
                              tsr::Psz(out.data())))
        return false;
    result = out.data();
    return true;
}

// The number of characters of a UTF-8 text (bytes that do not continue one).
int utf8Width(const std::string& text) {
    int width = 0;
    for (unsigned char c : text) width += (c & 0xC0) != 0x80;
    return width;
}

int nationalOrder(const void* a, const void* b) {
    return cmpi_BSTRING(static_cast<const bString*>(a), static_cast<const bString*>(b));
}

int byteOrder(const void* a, const void* b) {
    return cmp_BSTRING(static_cast<const bString*>(a), static_cast<const bString*>(b));
}

// The keys of a map in iteration order, converted back to UTF-8.
std::vector<std::string> walk(bMap& map, ULONG codepage) {
    std::vector<std::string> lines;
    bIterator it(&map);
    for (map.First(&it); map.getCurrent(&it) != nullptr; map.Next(&it)) {
        std::string utf8;
        convert(codepage, kUtf8,
                static_cast<const char*>(*static_cast<bString*>(map.getCurrentKey(&it))), utf8);
        lines.push_back(utf8);
    }
    return lines;
}

}  // namespace

int ShowWords(const std::string& outDir, const std::string& dataDir) {
    ULONG codepages[1] = {0};
    ULONG returned = 0;
    DosQueryCp(sizeof codepages, codepages, &returned);
    const ULONG codepage = codepages[0];

    const std::string wordFile = dataDir + "/words.txt";
    std::ifstream input(wordFile);
    if (!input) {
        std::fprintf(stderr, "demo: cannot read %s\n", wordFile.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<bString>> words;
    std::vector<std::string> skipped;
    bMap national(nationalOrder, 0, 0, 0);
    bMap bytes(byteOrder, 0, 0, 0);
    for (std::string line; std::getline(input, line);) {
        std::string local;
        if (line.empty()) continue;
        if (!convert(kUtf8, codepage, line, local)) {
            skipped.push_back(line);
            continue;
        }
        words.push_back(std::make_unique<bString>(local.c_str()));
        national.TreeInsertAssoc(words.back().get(), words.back().get());
        bytes.TreeInsertAssoc(words.back().get(), words.back().get());
    }

    const std::string path = outDir + "/words-" + std::to_string(codepages[0]) + ".txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "demo: cannot write %s\n", path.c_str());
        return 1;
    }
    std::vector<std::string> left = walk(national, codepage);
    std::vector<std::string> right = walk(bytes, codepage);
    Report(out, "Code page %u, %zu words\n\n%-20s %s\n", codepages[0], left.size(),
           "national order", "byte order");
    for (size_t i = 0; i < left.size(); ++i)
        Report(out, "%s%*s %s\n", left[i].c_str(), 20 - utf8Width(left[i]), "", right[i].c_str());
    for (const std::string& word : skipped)
        Report(out, "(not in code page %u: %s)\n", codepages[0], word.c_str());
    Report(out, "\n");
    std::fclose(out);
    return 0;
}
