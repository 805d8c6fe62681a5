// The floor for the start-up measurement: a C++ hello-world, built with the
// quiz's compile and link options (bench/CMakeLists.txt).
#include <iostream>

int main() { std::cout << "hello, world\n"; }
