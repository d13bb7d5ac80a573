#pragma once

// For the test programs that send requests to an address of another machine (built with
// zindle_add_test(... NETWORK_NAMESPACE), whose main is NetworkNamespaceMain.cpp): each runs in
// a private network namespace of its own, whose loopback interface also carries that address,
// so that nothing the programs under test send there can leave this machine.

#include <QString>
#include <QtGlobal>

namespace testing_support {

/// The address that stands for another machine: one of the range kept for documentation,
/// which no machine has, on the namespace's loopback interface.
inline constexpr const char* addressElsewhere = "198.51.100.7";

/// The environment variable in which the main says why the program runs without its
/// namespace (the tools that make one are missing).
inline constexpr const char* noNetworkNamespaceVariable = "ZINDLE_TEST_NO_NETWORK_NAMESPACE";

/// Why the program runs without its network namespace; empty when it runs in it. A test that
/// needs the namespace skips with these words.
inline QString whyNoNetworkNamespace() { return qEnvironmentVariable(noNetworkNamespaceVariable); }

} // namespace testing_support
