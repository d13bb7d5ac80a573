/*
 * Tracks the transaction in force as a pointer to the caller's object, starting at a default one.
 * withTransaction points it at its argument while body runs, and the Restore guard's destructor
 * puts the previous pointer back. Nested calls therefore unwind in order, even when body throws.
 * Both functions stop the process when called off the main thread.
 */
#include "Tarnkit/Foundation/Binding.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

namespace tarnkit {

namespace {

const Transaction defaultTransaction;
const Transaction* currentTransaction = &defaultTransaction; // main thread only

} // namespace

const Transaction& Transaction::current()
{
    requireBindingOnMainThread();
    return *currentTransaction;
}

void withTransaction(const Transaction& transaction, const std::function<void()>& body)
{
    requireBindingOnMainThread();
    struct Restore {
        const Transaction* previous;
        ~Restore() { currentTransaction = previous; }
    } restore{currentTransaction};
    currentTransaction = &transaction;
    body();
}

void requireBindingOnMainThread(std::source_location where)
{
    if (!foundation::mainQueue::isMainThread())
        foundation::fatalError("a binding is used off the main thread", "Tarnkit/Binding", where);
}

} // namespace tarnkit
