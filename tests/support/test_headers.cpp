// The target that precompiles the headers the test suites share; it holds
// no code of its own.
