// The UI tests start their own QApplication on Qt's offscreen platform before GoogleTest runs.
// When the machine has a locale that writes numbers with a decimal comma, the tests run under
// it, so that the layer's return to the C numeric locale is put to the test.
#include "platform/ui/UiApplication.h"
#include "tests/platform/ui/UiTest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {

std::string FindCommaLocale()
{
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "es_ES.UTF-8",
                                "es_ES.utf8",  "it_IT.UTF-8", "nl_NL.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8"};
    for (const char* name : candidates) {
        locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
        if (!loc) continue;
        bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, loc), ",") == 0;
        freelocale(loc);
        if (comma) return name;
    }
    return {};
}

} // namespace

namespace dv::uitest {
std::string g_commaLocale;
}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_FONT_DPI")) setenv("QT_FONT_DPI", "96", 1);
    dv::uitest::g_commaLocale = FindCommaLocale();
    if (!dv::uitest::g_commaLocale.empty()) setenv("LC_ALL", dv::uitest::g_commaLocale.c_str(), 1);
    dv::UiApplication app(argc, argv, dv::UiApplication::Services::Headless);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
