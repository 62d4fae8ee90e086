#pragma once

#include <QString>
#include <vector>

namespace atlas {

// The seeded catalogue of each edition as the covers number it: the book grid shows the cover numbered
// position + 1 of the list ordered by sequence. The seeded databases carry the same rows.
struct CatalogueBook {
    int id;
    int curriculumId;
    int sequence;
    const char* name;  // UTF-8
};

const std::vector<CatalogueBook>& primaryCatalogue();  // grades one to six, two volumes each
const std::vector<CatalogueBook>& seniorCatalogue();   // three senior years, two volumes each

}  // namespace atlas
