// Start-up registrations of the built-in classes and mixins, called from the
// context's init in this order.
#pragma once

namespace tesk {

/// "dovrik.mixin.Heterogeneous", then the mixin as a superclass of meta.MetaData.
void registerHeterogeneousClass();
/// The built-in types modelled as classes.
void registerBuiltinClasses();
/// "dovrik.mixin.Copyable".
void registerCopyableClass();
/// The set/get class.
void registerSetGetClass();
/// The unknown-property handler class.
void registerUnknownPropHandlerClass();

} // namespace tesk
