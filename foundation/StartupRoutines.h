// The start-up routines the context's init runs, in this order. Each is
// declared here, below every subsystem, and defined by the subsystem it sets
// up, so the context reaches them without including anything above it.
#pragma once

namespace tesk {

/// Builds the meta package (its description and the bootstrap package). In meta/.
void teskInitSchemaPackage();
/// Registers the object-array callback table with the array library, once;
/// true from then on. In host/.
bool teskRegisterTESKOpaqueInterface();
/// Registers the handle classes, the standard data types and the typed
/// enumerations, and completes the meta-classes. In host/.
void teskInitSchemaClasses();
/// "dovrik.mixin.Heterogeneous", then the mixin as a superclass of meta.MetaData. In builtin/.
void registerHeterogeneousClass();
/// Sets up saving and loading objects. In saveload/.
void teskInitQAFFileSubSystem();
/// The built-in types modelled as classes. In builtin/.
void registerBuiltinClasses();
/// "dovrik.mixin.Copyable". In builtin/.
void registerCopyableClass();
/// The set/get class. In host/, beside the services its methods use.
void registerSetGetClass();
/// The unknown-property handler class. In builtin/.
void registerUnknownPropHandlerClass();

} // namespace tesk
