#pragma once

#include <clocale>
#include <locale.h>

// Switches this thread to the "C" locale while it lives, so that numbers in parameter
// and data files are read and written the same whatever locale the program runs in.
class ScopedCLocale {
public:
    ScopedCLocale() : c_locale_(newlocale(LC_ALL_MASK, "C", nullptr)) {
        if (c_locale_) {
            previous_ = uselocale(c_locale_);
        }
    }
    ~ScopedCLocale() {
        if (c_locale_) {
            uselocale(previous_);
            freelocale(c_locale_);
        }
    }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t c_locale_;
    locale_t previous_ = nullptr;
};
