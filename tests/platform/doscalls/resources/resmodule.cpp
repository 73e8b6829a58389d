// A module for the module and resource tests: loaded and freed by them, it
// brings its own resources (resmodule.rc).
extern "C" int tsrtest_module_answer() { return 42; }
