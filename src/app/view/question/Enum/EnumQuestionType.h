/*
 * Gives the question types as plain int constants, so they can be compared directly with a numeric
 * type id.
 */
#pragma once

namespace app {

// The thirteen question-type numbers of the content files.
class EnumQuestionType final {
public:
    EnumQuestionType() = delete;

    // The values match numbers in the content files, so they must not be renumbered. They jump
    // from 1010 to 2001, so they can't be looped over as one range.
    static constexpr int QUESTIONTYPE_1001 = 1001;
    static constexpr int QUESTIONTYPE_1002 = 1002;
    static constexpr int QUESTIONTYPE_1003 = 1003;
    static constexpr int QUESTIONTYPE_1004 = 1004;
    static constexpr int QUESTIONTYPE_1005 = 1005;
    static constexpr int QUESTIONTYPE_1006 = 1006;
    static constexpr int QUESTIONTYPE_1007 = 1007;
    static constexpr int QUESTIONTYPE_1008 = 1008;
    static constexpr int QUESTIONTYPE_1009 = 1009;
    static constexpr int QUESTIONTYPE_1010 = 1010;
    static constexpr int QUESTIONTYPE_2001 = 2001;
    static constexpr int QUESTIONTYPE_2002 = 2002;
    static constexpr int QUESTIONTYPE_2003 = 2003;
};

}  // namespace app
