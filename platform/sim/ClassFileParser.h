// The environment's class-file parser, as far as the builder needs one. One construct a line;
// blank lines are skipped; there are no comments.
//
//   classdef [(A, B = text, ...)] Name [< S1 & S2 ...]
//       properties [(attributes)]      Name [: type name [scalar]] [= text]
//       methods [(attributes)]         function [o | [o1, o2] =] f[(a, b)]  ...body...  end
//                                      [o | [o1, o2] =] f[(a, b)]           (a file of the class folder)
//       events [(attributes)]          Name
//       enumeration [(attributes)]     Name [(text)]
//       end                            (closes each block)
//   end
//   function ...  ...body...  end      (local functions)
//
// A bare attribute is "true"; attribute lists split at top-level commas, texts trimmed. Every
// construct is reported to the builder in file order, each member followed by its block's
// attributes. A body runs to the first line that is "end" and is not read.
#pragma once

#include <string>

class Mlm_DOVRIK_fn;

namespace simclassfile {

// Reads the class file of the module (its path) from the text into the builder, ending with
// a successful teskMAPI_DoneWithClassDef. On an unreadable line or an error of the builder the
// definition ends unsuccessfully and that error, or "sim:classfile:ParseError", passes on.
//
// Each function with a body becomes a local function of the module: kind 4, dispatched for the
// class's type index, running the body registered under "<class name>/<function>" (none:
// "sim:classfile:NoBody"). While the file is read, expressions see the module's local functions.
void readClassFile(Mlm_DOVRIK_fn& module, const std::string& text);

} // namespace simclassfile
