// tessera_rc: compiles a resource script into a C++ source.
//
//   tessera_rc [-o output.cpp] [--depfile output.d] script.rc
//
// Without -o the source goes to standard output.  The dependency file lists
// the script and every file it embeds, for the build system.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "rc.h"

namespace {

// Reads in binary so the bytes reach the lexer unchanged. An empty file still counts as read: the
// stream insertion fails, but only on the local buffer, and the text comes back empty.
bool ReadAll(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    *text = whole.str();
    return true;
}

bool WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out errors that buffering would otherwise hide until the
    // destructor, where nobody could report them.
    return static_cast<bool>(out.flush());
}

std::string Escaped(const std::string& path) {
    std::string text;
    for (char c : path) {
        if (c == ' ' || c == '#') text += '\\';
        if (c == '$') text += '$';
        text += c;
    }
    return text;
}

int Usage() {
    std::cerr << "usage: tessera_rc [-o output.cpp] [--depfile output.d] script.rc\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output, depfile, script;
    for (int i = 1; i < argc; ++i) {
        // An option in last place, without its value, falls through to the usage message, as does
        // a second script name.
        if (strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (strcmp(argv[i], "--depfile") == 0 && i + 1 < argc)
            depfile = argv[++i];
        else if (argv[i][0] != '-' && script.empty())
            script = argv[i];
        else
            return Usage();
    }
    if (script.empty()) return Usage();

    std::string text;
    if (!ReadAll(script, &text)) {
        std::cerr << script << ": cannot read the script\n";
        return 1;
    }
    size_t slash = script.rfind('/');
    std::string baseDir = slash == std::string::npos ? "." : script.substr(0, slash);
    tsr::rc::Compiled compiled;
    std::string error;
    if (!tsr::rc::Compile(text, script, baseDir, &compiled, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Without a slash, slash is npos and npos + 1 wraps to 0, so the whole name is passed;
    // "res/app.rc" gives "app.rc".
    std::string source = tsr::rc::EmitSource(compiled, script.substr(slash + 1));
    if (output.empty()) {
        std::cout << source;
    } else if (!WriteAll(output, source)) {
        std::cerr << output << ": cannot write the source\n";
        return 1;
    }
    if (!depfile.empty()) {
        // The rule is written only once the source is out. With standard output as the
        // destination, "-" stands in as the target.
        std::string rule = Escaped(output.empty() ? "-" : output) + ":";
        rule += " " + Escaped(script);
        for (const std::string& input : compiled.inputs) rule += " " + Escaped(input);
        if (!WriteAll(depfile, rule + "\n")) {
            std::cerr << depfile << ": cannot write the dependencies\n";
            return 1;
        }
    }
    return 0;
}
