// The resource compiler: resource scripts to C++ sources that register the
// resources with the module they are linked into.
#ifndef TESSERA_TOOLS_RC_H
#define TESSERA_TOOLS_RC_H

#include <cstdint>
#include <string>
#include <vector>

namespace tsr::rc {

struct Resource {
    uint32_t type = 0;
    uint32_t id = 0;  // bundle number for string tables
    std::vector<uint8_t> data;
};

struct Compiled {
    std::vector<Resource> resources;  // ordered by type, then id
    std::vector<std::string> inputs;  // files the script embeds
};

// Compiles a script.  Files it names are read relative to baseDir unless
// absolute.  On failure answers false and "name:line: message" in *error.
bool Compile(const std::string& text, const std::string& scriptName, const std::string& baseDir,
             Compiled* out, std::string* error);

// The C++ source that registers the compiled resources.
std::string EmitSource(const Compiled& compiled, const std::string& scriptName);

}  // namespace tsr::rc

#endif
