// The reference for the start-up measurement: a C++ hello-world that
// bench/run.py builds with the compiler and flags of the quiz.
#include <iostream>

int main() { std::cout << "hello, world\n"; }
