#pragma once
// Our interpreter configuration: the shipped one with the executor interrupt and the execution
// time-out check turned on, so that run budgets are enforced by the interpreter itself. Included
// instead of the shipped duk_config.h wherever duktape.h is used.

#include <duk_config.h>

#undef DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_INTERRUPT_COUNTER
#undef DUK_USE_EXEC_TIMEOUT_CHECK
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) korvan_duk_exec_timeout_check(udata)
// The nesting limit of a run: the run's own activation, ten nested calls and one host function
// called from the deepest of them. Native functions of the interpreter count as calls too.
#undef DUK_USE_CALLSTACK_LIMIT
#define DUK_USE_CALLSTACK_LIMIT 12

#ifdef __cplusplus
extern "C" {
#endif
// Called by the executor every few hundred bytecode instructions with the heap's user data; a
// non-zero result stops the running script with an uncatchable time-out error.
duk_bool_t korvan_duk_exec_timeout_check(void* udata);
#ifdef __cplusplus
}
#endif
