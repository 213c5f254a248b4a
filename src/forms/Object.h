#pragma once

namespace forms {

class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An object with an owner; the owner destroys what it owns.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    [[nodiscard]] TComponent* Owner() const { return owner_; }

  private:
    TComponent* owner_;
};

} // namespace forms
