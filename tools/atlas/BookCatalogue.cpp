#include "BookCatalogue.h"

namespace atlas {

const std::vector<CatalogueBook>& primaryCatalogue() {
    static const std::vector<CatalogueBook> books = {
        {1, 1, 1, "一年级上册"},   {2, 1, 2, "一年级下册"},   {3, 1, 3, "二年级上册"},
        {4, 1, 4, "二年级下册"},   {5, 1, 5, "三年级上册"},   {6, 1, 6, "三年级下册"},
        {7, 1, 7, "四年级上册"},   {8, 1, 8, "四年级下册"},   {9, 1, 9, "五年级上册"},
        {10, 1, 10, "五年级下册"}, {11, 1, 11, "六年级上册"}, {12, 1, 12, "六年级下册"},
    };
    return books;
}

const std::vector<CatalogueBook>& seniorCatalogue() {
    static const std::vector<CatalogueBook> books = {
        {1, 2, 1, "高一上册"}, {2, 2, 2, "高一下册"}, {3, 2, 3, "高二上册"},
        {4, 2, 4, "高二下册"}, {5, 2, 5, "高三上册"}, {6, 2, 6, "高三下册"},
    };
    return books;
}

}  // namespace atlas
