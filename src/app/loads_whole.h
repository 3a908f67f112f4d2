#pragma once

#include <new>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "engine/files/load_error.h"

namespace gw {

// What load() returns, or false with what went wrong on err: a file's errors as they are, one a line,
// anything else it throws after `what`. Running out of memory is the program's failure, not the
// file's: it goes on up.
template <class Load>
bool LoadsWhole(std::string_view what, std::ostream& err, Load&& load) {
    try {
        return load();
    } catch (const LoadError& e) {
        e.Print(err);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        err << what << ": " << e.what() << '\n';
    }
    return false;
}

}  // namespace gw
