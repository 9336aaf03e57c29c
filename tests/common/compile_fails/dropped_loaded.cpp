// Must not compile: a loader's result that nobody looks at.
#include <string>

#include "core/common/result.hpp"

gw::Loaded<std::string> load_something() {
    return gw::Loaded<std::string>::failure("Cannot read \"x\": it is a directory");
}

int main() {
    load_something();
}
