// The state keeper: remembers what every stateful element of one schema root held when the
// root was built, so that the root can be put back exactly so without being built again (a
// batch calculates each row from the defaults; building a root costs several times what a
// calculation does).
//
// Elements register themselves: while a keeper's Building scope is open on a thread, every
// EditField, Label, ChoiceGroup, ArithmeticElement and FormulaEvaluator constructed on that
// thread joins it, so a member added to a sheet later is kept without anyone listing it.
// These elements can be neither copied nor moved, so a registered address stays valid for
// the root's life. Each provides
//   struct KeptState;  KeptState Keep() const;  void Restore(const KeptState&);
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace gascalc {

class StateKeeper {
 public:
  StateKeeper() = default;
  StateKeeper(const StateKeeper&) = delete;
  StateKeeper& operator=(const StateKeeper&) = delete;

  // Opens registration for the elements constructed on this thread until it goes out of
  // scope; scopes nest (the innermost keeper registers).
  class Building {
   public:
    explicit Building(StateKeeper& keeper);
    ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

   private:
    StateKeeper* previous_;
  };

  // Called by an element's constructor: joins the keeper being built on this thread, if any.
  template <class Element>
  static void Join(Element& element) {
    if (StateKeeper* keeper = Current()) {
      keeper->pending_.push_back([&element]() -> std::unique_ptr<Kept> {
        return std::make_unique<KeptOf<Element>>(element);
      });
    }
  }

  // Takes what every registered element holds now; later registrations are not kept.
  void Seal();
  // Puts every kept element back as it was at Seal.
  void Restore() const;
  std::size_t size() const { return kept_.size(); }

 private:
  struct Kept {
    virtual ~Kept() = default;
    virtual void Restore() const = 0;
  };
  template <class Element>
  struct KeptOf final : Kept {
    explicit KeptOf(Element& e) : element(e), state(e.Keep()) {}
    void Restore() const override { element.Restore(state); }
    Element& element;
    typename Element::KeptState state;
  };

  static StateKeeper* Current();

  std::vector<std::function<std::unique_ptr<Kept>()>> pending_;
  std::vector<std::unique_ptr<Kept>> kept_;
};

}  // namespace gascalc
