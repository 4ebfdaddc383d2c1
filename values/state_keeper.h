// The state keeper: knows every stateful element of one schema root, takes what they all hold
// as a snapshot and puts a snapshot back, without building the root again. The snapshot taken
// when the root was built gives its defaults (a batch calculates each row from them); one
// taken after a calculation lets a derived figure start from exactly the state the pages
// show. A snapshot of one root can be put into another root built the same way: the elements
// register in their construction order, which is the same for every root.
//
// Elements register themselves: while a keeper's Building scope is open on a thread, every
// EditField, Label, ChoiceGroup, ArithmeticElement and FormulaEvaluator constructed on that
// thread joins it, so a member added to a sheet later is kept without anyone listing it.
// These elements can be neither copied nor moved, so a registered address stays valid for
// the root's life. Each provides
//   struct KeptState;  KeptState Keep() const;  void Restore(const KeptState&);
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace gascalc {

class StateKeeper {
  struct State;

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
      keeper->elements_.push_back(std::make_unique<ElementOf<Element>>(element));
    }
  }

  // What every registered element held at one moment.
  class Snapshot {
   public:
    Snapshot() = default;
    Snapshot(Snapshot&&) = default;
    Snapshot& operator=(Snapshot&&) = default;
    std::size_t size() const { return states_.size(); }

   private:
    friend class StateKeeper;
    std::vector<std::unique_ptr<State>> states_;
  };

  // What every registered element holds now.
  Snapshot Take() const;
  // The same into a snapshot taken before, reusing its storage (a batch takes one a row); a
  // snapshot of other elements (or an empty one) is taken anew.
  void TakeInto(Snapshot& snapshot) const;
  // Puts every element back as `snapshot` holds it: one taken of this keeper, or of another
  // whose elements registered in the same order and kinds (std::logic_error otherwise,
  // nothing changed).
  void Restore(const Snapshot& snapshot) const;

  // Takes the snapshot Restore() puts back: the elements as built. Elements registering
  // later are not kept.
  void Seal();
  void Restore() const { Restore(built_); }
  std::size_t size() const { return built_.size(); }

 private:
  struct State {
    virtual ~State() = default;
    const void* kind = nullptr;  // the element type's tag
  };
  template <class Element>
  struct StateOf final : State {
    explicit StateOf(typename Element::KeptState s) : kept(std::move(s)) {
      kind = KindOf<Element>();
    }
    typename Element::KeptState kept;
  };
  struct Registered {
    virtual ~Registered() = default;
    virtual std::unique_ptr<State> Take() const = 0;
    virtual void TakeInto(State& state) const = 0;
    virtual const void* kind() const = 0;
    virtual void Restore(const State& state) const = 0;
  };
  template <class Element>
  struct ElementOf final : Registered {
    explicit ElementOf(Element& e) : element(e) {}
    std::unique_ptr<State> Take() const override {
      return std::make_unique<StateOf<Element>>(element.Keep());
    }
    void TakeInto(State& state) const override {
      static_cast<StateOf<Element>&>(state).kept = element.Keep();
    }
    const void* kind() const override { return KindOf<Element>(); }
    void Restore(const State& state) const override {
      element.Restore(static_cast<const StateOf<Element>&>(state).kept);
    }
    Element& element;
  };
  template <class Element>
  static const void* KindOf() {
    static const char tag = 0;
    return &tag;
  }

  static StateKeeper* Current();

  std::vector<std::unique_ptr<Registered>> elements_;
  std::size_t sealed_ = 0;  // the elements the keeper keeps: those registered before Seal
  Snapshot built_;
};

}  // namespace gascalc
