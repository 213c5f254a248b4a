/*
 * Drives the error box's input rules without a window: key codes and button steps go in, and the
 * returned action says whether to redraw or dismiss. Keys act at once, while a click needs a press
 * and a release, with the press remembered between the two calls.
 */
#include "forms/errorbox/BoxInput.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using forms::TPoint;
using forms::Word;
using forms::errorbox::TBoxInput;

namespace {

// The OK button: the points just inside and just outside its half-open edges.
const forms::TRect Ok{100, 50, 180, 80};
constexpr TPoint On{100, 50};
constexpr TPoint OnLast{179, 79};
// Its x equals the right edge, which is already outside, though its y is still within the button.
constexpr TPoint Off{180, 79};

TEST(BoxInput, EnterEscAndSpaceDismissAndNoOtherKeyDoes) {
    struct TCase {
        Word Key;
        bool Dismisses;
    };
    const std::vector<TCase> cases{
        {forms::VK_RETURN, true},
        {forms::VK_ESCAPE, true},
        {forms::VK_SPACE, true},
        {forms::VK_TAB, false},
        {'A', false},
        {0, false},
    };
    // Const, since Key changes no state, so one object can serve all the cases.
    const TBoxInput input(Ok);
    for (const auto& c : cases) {
        const auto action = input.Key(c.Key);
        EXPECT_EQ(action.Dismiss, c.Dismisses) << "key " << c.Key;
        EXPECT_FALSE(action.Redraw) << "key " << c.Key;
    }
}

// One step of a click: a press (down) or a release, of the primary button or another, at a
// point; and what the box must make of it given the steps before.
struct TStep {
    bool Primary;
    bool Down;
    TPoint At;
    bool Redraw;
    bool Dismiss;
    bool PressedAfter;
};

struct TClick {
    std::string Name;
    std::vector<TStep> Steps;
};

TEST(BoxInput, OkActsOnTheReleaseOfAPrimaryPressThatBeganOnIt) {
    // In each step Redraw is true exactly when the pressed state changes. In the first click the
    // press turns it on, the release at OnLast turns it off and dismisses; released at Off it also
    // turns off, but the box stays.
    const std::vector<TClick> clicks{
        {"a click on OK",
         {{true, true, On, true, false, true}, {true, false, OnLast, true, true, false}}},
        {"released off OK: the press is cancelled",
         {{true, true, On, true, false, true}, {true, false, Off, true, false, false}}},
        {"pressed off OK, released on it",
         {{true, true, Off, false, false, false}, {true, false, On, false, false, false}}},
        {"another button on OK",
         {{false, true, On, false, false, false}, {false, false, On, false, false, false}}},
        {"another button's release ends no primary press",
         {{true, true, On, true, false, true},
          {false, false, On, false, false, true},
          {true, false, On, true, true, false}}},
        {"a release with no press before", {{true, false, On, false, false, false}}},
    };
    for (const auto& click : clicks) {
        // A new input for each click, so a press left over from one can't complete the next.
        TBoxInput input(Ok);
        for (std::size_t i = 0; i < click.Steps.size(); ++i) {
            const TStep& s = click.Steps[i];
            const auto action = input.Button(s.Primary, s.Down, s.At);
            EXPECT_EQ(action.Redraw, s.Redraw) << click.Name << ", step " << i;
            EXPECT_EQ(action.Dismiss, s.Dismiss) << click.Name << ", step " << i;
            // Checked after each step, because the release of another button must leave the
            // primary press in force.
            EXPECT_EQ(input.Pressed(), s.PressedAfter) << click.Name << ", step " << i;
        }
    }
}

} // namespace
