// Must not compile: a writer's result that nobody looks at.
#include "core/common/result.hpp"

gw::Status write_something() {
    return gw::Status::failure("Cannot write \"x\": disk full");
}

int main() {
    write_something();
}
