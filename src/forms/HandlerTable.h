/*
 * Lets a form register its methods under names so that a description can bind them to events. The
 * signature of the method picks the Add overload, which wraps it in the matching alternative of
 * THandler; whoever looks a name up can then tell from the variant whether it fits the event.
 */
#pragma once

#include "forms/Events.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace forms {

using THandler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent>;

// The handler methods a form offers its description, by name.
class THandlerTable {
  public:
    // The wrapper keeps a bare pointer to the form, so the form must outlive every copy of it. A
    // name already in the table keeps its first handler, as emplace does not overwrite.
    template <class Form> void Add(std::string name, Form* form, void (Form::*method)(TObject*)) {
        handlers_.emplace(std::move(name),
                          TNotifyEvent([form, method](TObject* s) { (form->*method)(s); }));
    }
    template <class Form>
    void Add(std::string name, Form* form,
             void (Form::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
        handlers_.emplace(
            std::move(name),
            TMouseEvent([form, method](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                (form->*method)(s, b, sh, x, y);
            }));
    }
    template <class Form>
    void Add(std::string name, Form* form, void (Form::*method)(TObject*, Word&, TShiftState)) {
        // The key goes on by reference, as a handler may change it.
        // cppcheck-suppress constParameter
        auto call = [form, method](TObject* s, Word& k, TShiftState sh) {
            (form->*method)(s, k, sh);
        };
        handlers_.emplace(std::move(name), TKeyEvent(call));
    }

    // The pointer refers into the map and is good only as long as the table lives.
    [[nodiscard]] const THandler* Find(std::string_view name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }

  private:
    // std::less<> lets Find search with a string_view without building a string.
    std::map<std::string, THandler, std::less<>> handlers_;
};

} // namespace forms
