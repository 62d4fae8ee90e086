#include "model/Unit.h"

namespace app {

const RecordFields<Unit>& Unit::fields() {
    static const RecordFields<Unit> table{"unit",
                                          {
                                              {"id", &Unit::id, nullptr},
                                              {"bookId", &Unit::bookId, nullptr},
                                              {"name", nullptr, &Unit::name},
                                              {"page", nullptr, &Unit::page},
                                              {"createTime", nullptr, nullptr, &Unit::createTime},
                                              {"syncTime", nullptr, nullptr, &Unit::syncTime},
                                          }};
    return table;
}

}  // namespace app
