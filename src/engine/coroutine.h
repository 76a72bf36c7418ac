// The coroutine names the routines use, from <coroutine> where the standard library has it and
// from <experimental/coroutine> where it does not yet (the browser build's libc++).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace tandrel::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace tandrel::co
#else
#include <experimental/coroutine>
namespace tandrel::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tandrel::co
#endif
