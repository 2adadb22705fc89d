/*
 * Keeps the palette as one process-wide list of pages, each with its classes. RegisterComponents
 * checks the whole batch, then registers and places class by class; the query functions return
 * copies.
 */
#include "framework/designer/palette.h"

#include "framework/core/class_registry.h"
#include "framework/core/component.h"
#include "framework/core/sysutils.h"

#include <algorithm>

namespace fw {

namespace {

struct TPalettePage {
    String Name;
    std::vector<TClass> Classes;
};

// The list is built on first use, so registrations made during static initialization find it
// ready.
std::vector<TPalettePage>& Palette() {
    static std::vector<TPalettePage> palette;
    return palette;
}

bool OnPalette(TClass Class) {
    return std::any_of(Palette().begin(), Palette().end(), [&](const TPalettePage& p) {
        return std::find(p.Classes.begin(), p.Classes.end(), Class) != p.Classes.end();
    });
}

TPalettePage* FindPage(const String& Name) {
    for (TPalettePage& p : Palette())
        if (SameText(p.Name, Name)) return &p;
    return nullptr;
}

} // namespace

void RegisterComponents(const String& Page, std::initializer_list<TClass> Classes) {
    // A separate pass, so one bad class leaves the palette and the class registry untouched.
    for (TClass c : Classes)
        if (!c->InheritsFrom(TComponent::StaticClass()) || !c->Factory)
            throw EComponentError(std::string("Cannot put ") + c->Name +
                                  " on the palette: it is not a component class the designer can create");
    for (TClass c : Classes) {
        RegisterClass(c);
        if (OnPalette(c)) continue;
        // The first spelling of a page name stays: A on "Data", then A and B on "data", gives one
        // page "Data" holding A, B. A page is created only when a class is about to go on it.
        TPalettePage* page = FindPage(Page);
        if (!page) page = &Palette().emplace_back(TPalettePage{Page, {}});
        page->Classes.push_back(c);
    }
}

std::vector<String> PalettePages() {
    std::vector<String> pages;
    for (const TPalettePage& p : Palette()) pages.push_back(p.Name);
    return pages;
}

std::vector<TClass> PaletteClasses(const String& Page) {
    const TPalettePage* page = FindPage(Page);
    return page ? page->Classes : std::vector<TClass>{};
}

} // namespace fw
