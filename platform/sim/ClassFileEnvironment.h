// The environment's side of class files, for tests: its file hooks, its expression evaluation,
// the "regexprep" built-in, and the reading of class files when their modules load.
#pragma once

#include "sim/ExpressionEvaluator.h"

class Mdispatcher;

namespace simclassfile {

// For its lifetime: the file hooks (reading a file, the class-file test: the first line that is
// not blank begins with "classdef"), the expression hook (evaluate), "regexprep" among the
// dispatcher's built-ins, and, for every file module of the dispatcher without a load body of its
// own, a load that reads a class file into the builder and a call of a function file that runs
// the body registered under its path ("sim:classfile:NoBody" without one; a class file's own
// function runs nothing without one), and the library's
// meta-class handler as the body of "tesk_meta_class_without_init_". Afterwards the hooks are unset
// and the registered bodies forgotten.
class ClassFileEnvironment {
public:
    explicit ClassFileEnvironment(Mdispatcher& dispatcher);
    ~ClassFileEnvironment();
    ClassFileEnvironment(const ClassFileEnvironment&) = delete;
    ClassFileEnvironment& operator=(const ClassFileEnvironment&) = delete;

private:
    Mdispatcher& dispatcher_;
};

} // namespace simclassfile
