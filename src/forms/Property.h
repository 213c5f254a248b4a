#pragma once

namespace forms {

// A field that reads and writes through its owner's getter and setter, so that
// `Form1->Color = c` can repaint. Lives inside the owner and must not outlive it.
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)> class TProperty {
  public:
    explicit TProperty(Owner* owner) : owner_(owner) {}
    TProperty(const TProperty&) = delete;
    TProperty& operator=(const TProperty&) = delete;
    ~TProperty() = default;

    TProperty& operator=(T value) {
        (owner_->*Set)(value);
        return *this;
    }
    operator T() const { return (owner_->*Get)(); } // NOLINT(google-explicit-constructor)

  private:
    Owner* owner_;
};

// A value read through its owner's getter.
template <class Owner, class T, T (Owner::*Get)() const> class TReadOnlyProperty {
  public:
    explicit TReadOnlyProperty(const Owner* owner) : owner_(owner) {}
    TReadOnlyProperty(const TReadOnlyProperty&) = delete;
    TReadOnlyProperty& operator=(const TReadOnlyProperty&) = delete;
    ~TReadOnlyProperty() = default;

    operator T() const { return (owner_->*Get)(); } // NOLINT(google-explicit-constructor)

  private:
    const Owner* owner_;
};

} // namespace forms
