/*
 * Checks how a ServiceLocator registers the services among its children, fills their injected
 * slots and runs their Init. BuildScene creates the child objects in a fixed order and adds the
 * locator last, because adding it is what sets the work going. Init in the services writes a line
 * to one shared Journal, so a test can compare the whole order of calls as a list of strings. The
 * later tests cover lookup by type, injection into a component that is not a service, the default
 * locator and survival across scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "tests/app_core/AppCoreFixture.h"

namespace Velvik::Core::Services {
namespace {

// The list is static, so it outlives a single test; the fixture's constructor empties it, or lines
// from an earlier test would show up in the next one's comparison.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class IFoo {
public:
    virtual ~IFoo() = default;
    virtual int Tag() const = 0;
};

class LateService;

class FooService : public Service, public IFoo {
    GW_COMPONENT(FooService, Service)
public:
    // Tells two instances apart in the Journal: tag 1 writes "Foo1" and tag 2 writes "Foo2".
    int tag = 1;
    int Tag() const override { return tag; }
    void Init() override { Journal().push_back("Foo" + std::to_string(tag)); }
    void Reflect(Engine::FieldVisitor& v) override {
        Service::Reflect(v);
        // Binds the interface and not the class, so this service is found as IFoo, while a lookup
        // or a slot of type FooService finds nothing.
        v.Bind<IFoo>();
    }
};

/// Registered under its own class, with slots of every kind.
class ConsumerService : public Service {
    GW_COMPONENT(ConsumerService, Service)
public:
    Engine::Handle<IFoo> _foo;
    Engine::Handle<FooService> _fooConcrete;  // the class, not the registration type
    Engine::Handle<LateService> _late;
    bool lateWasInitialised = false;
    // Defined further down because its body reads a member of LateService, which is only forward
    // declared here.
    void Init() override;
    void Reflect(Engine::FieldVisitor& v) override {
        Service::Reflect(v);
        v.Bind<ConsumerService>();
        v.Inject("_foo", &ConsumerService::_foo);
        v.Inject("_fooConcrete", &ConsumerService::_fooConcrete);
        v.Inject("_late", &ConsumerService::_late);
    }
};

// BuildScene makes this the last child, so its Init runs after the Consumer's although the
// Consumer holds a handle to it.
class LateService : public Service {
    GW_COMPONENT(LateService, Service)
public:
    bool initialised = false;
    void Init() override {
        initialised = true;
        Journal().push_back("Late");
    }
    void Reflect(Engine::FieldVisitor& v) override {
        Service::Reflect(v);
        v.Bind<LateService>();
    }
};

// Records the state of the slots at the moment Init runs, which is how the tests see that filling
// comes before initialising.
void ConsumerService::Init() {
    Journal().push_back(std::string("Consumer foo=") + (_foo ? "set" : "empty") +
                        " late=" + (_late ? "set" : "empty"));
    // The handle is tested first so that an empty slot is not dereferenced. False can therefore
    // mean an empty slot or a service still waiting for Init; the "late=" part of the Journal line
    // tells which.
    lateWasInitialised = _late && _late->initialised;
}

/// No registration type: still filled and initialised.
class UnboundService : public Service {
    GW_COMPONENT(UnboundService, Service)
public:
    Engine::Handle<IFoo> _foo;
    void Init() override {
        Journal().push_back(std::string("Unbound foo=") + (_foo ? "set" : "empty"));
    }
    void Reflect(Engine::FieldVisitor& v) override {
        Service::Reflect(v);
        v.Inject("_foo", &UnboundService::_foo);
    }
};

class BaseWidget : public Engine::Component {
    GW_COMPONENT(BaseWidget, Engine::Component)
public:
    Engine::Handle<IFoo> _foo;
    void Reflect(Engine::FieldVisitor& v) override {
        Component::Reflect(v);
        v.Inject("_foo", &BaseWidget::_foo);
    }
};

// Has slots on two class levels. Reflect visits the base class's slot as well, yet injection picks
// slots by class, so the two levels need separate calls.
class DerivedWidget : public BaseWidget {
    GW_COMPONENT(DerivedWidget, BaseWidget)
public:
    Engine::Handle<ConsumerService> _consumer;
    Engine::Handle<UnboundService> _unbound;  // never registered
    void Reflect(Engine::FieldVisitor& v) override {
        BaseWidget::Reflect(v);
        v.Inject("_consumer", &DerivedWidget::_consumer);
        v.Inject("_unbound", &DerivedWidget::_unbound);
    }
};

GW_REGISTER_COMPONENT(FooService)
GW_REGISTER_COMPONENT(ConsumerService)
GW_REGISTER_COMPONENT(LateService)
GW_REGISTER_COMPONENT(UnboundService)
GW_REGISTER_COMPONENT(BaseWidget)
GW_REGISTER_COMPONENT(DerivedWidget)

template <class T>
T* AddChild(Engine::GameObject* parent, const std::string& name) {
    return Engine::GameObject::Create(name, parent)->AddComponent<T>();
}

class ServiceLocatorTest : public Testing::AppCoreTest {
protected:
    // GoogleTest builds a new fixture object for each test, so this runs before every test body.
    ServiceLocatorTest() { Journal().clear(); }

    /// Children in this order: Foo(1), a plain object, Consumer, Foo(2), Unbound, Late.
    ServiceLocator* BuildScene() {
        Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
        first = AddChild<FooService>(root, "Foo1");
        Engine::GameObject::Create("NotAService", root);
        consumer = AddChild<ConsumerService>(root, "Consumer");
        second = AddChild<FooService>(root, "Foo2");
        // Must be set before the locator is added, since that is when Init reads the tag; any
        // later and the Journal would hold "Foo1" twice.
        second->tag = 2;
        unbound = AddChild<UnboundService>(root, "Unbound");
        late = AddChild<LateService>(root, "Late");
        // The locator does its work when it is created, over the children it finds then.
        return root->AddComponent<ServiceLocator>();
    }

    // Plain pointers to components owned by their game objects. They stay null in a test that does
    // not call BuildScene.
    FooService* first = nullptr;
    FooService* second = nullptr;
    ConsumerService* consumer = nullptr;
    UnboundService* unbound = nullptr;
    LateService* late = nullptr;
};

TEST_F(ServiceLocatorTest, InitialisesInChildOrderWithSlotsFilledFirst) {
    BuildScene();
    // Six children give five lines, as the plain object adds none. The Consumer already sees
    // late=set although "Late" is written last.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Foo1", "Consumer foo=set late=set", "Foo2",
                                                   "Unbound foo=set", "Late"}));
    EXPECT_FALSE(consumer->lateWasInitialised)
        << "a slot may hold a service whose Init has not run yet";
}

TEST_F(ServiceLocatorTest, ExactTypeRegistrationAndFirstOfDuplicatesWins) {
    ServiceLocator* locator = BuildScene();
    EXPECT_EQ(consumer->_foo.Get(), static_cast<IFoo*>(first)) << "first in child order wins";
    EXPECT_EQ(locator->GetService<IFoo>(), static_cast<IFoo*>(first));
    EXPECT_FALSE(consumer->_fooConcrete)
        << "a slot of the concrete class stays empty when the service is bound to an interface";
    EXPECT_FALSE(locator->HasService<FooService>());
    EXPECT_FALSE(locator->HasService<UnboundService>());
    // Entry 2 follows "Foo1" and the Consumer's line, so it belongs to the second FooService.
    EXPECT_EQ(Journal()[2], "Foo2") << "the shadowed duplicate is still initialised";

    // BindService never replaces a registration.
    locator->BindService<IFoo>(second);
    EXPECT_EQ(locator->GetService<IFoo>(), static_cast<IFoo*>(first));
    // The type had no registration up to here, so this binding takes effect, unlike the one for
    // IFoo above.
    locator->BindService<UnboundService>(unbound);
    EXPECT_EQ(locator->GetService<UnboundService>(), unbound);
}

TEST_F(ServiceLocatorTest, GetServiceOfUnregisteredTypeLogsAndGivesNone) {
    ServiceLocator* locator = BuildScene();
    EXPECT_EQ(locator->GetService<UnboundService>(), nullptr);
    // The expected text holds the full type name with its namespaces, so moving or renaming the
    // class changes it.
    EXPECT_TRUE(world().Logged(
        "Service not registered: Velvik::Core::Services::(anonymous namespace)::UnboundService"));
}

TEST_F(ServiceLocatorTest, InjectionReachesOnlyTheNamedClassesOwnSlots) {
    ServiceLocator* locator = BuildScene();
    const size_t logsBefore = world().Logs().size();
    auto* widget = Engine::GameObject::Create("Widget")->AddComponent<DerivedWidget>();

    // With no class named, only the slots added by DerivedWidget itself are filled.
    ServiceLocator::InjectServicesInComponent(locator, widget);
    EXPECT_EQ(widget->_consumer.Get(), consumer);
    EXPECT_FALSE(widget->_foo) << "the base class's slot needs its own call";
    EXPECT_FALSE(widget->_unbound) << "an unregistered slot keeps its value";

    ServiceLocator::InjectServicesInComponent(locator, widget, &BaseWidget::StaticType());
    EXPECT_EQ(widget->_foo.Get(), static_cast<IFoo*>(first));
    EXPECT_EQ(world().Logs().size(), logsBefore) << "unregistered slots are skipped silently";
}

TEST_F(ServiceLocatorTest, DefaultIsTheMostRecentLocator) {
    EXPECT_EQ(ServiceLocator::Default(), nullptr);
    ServiceLocator* a = BuildScene();
    EXPECT_EQ(ServiceLocator::Default(), a);
    auto* b = Engine::GameObject::Create("Other")->AddComponent<ServiceLocator>();
    EXPECT_EQ(ServiceLocator::Default(), b);
    // Destroying the newest locator does not bring back the earlier one, although that one still
    // exists.
    Engine::DestroyImmediate(&b->GetGameObject());
    EXPECT_EQ(ServiceLocator::Default(), nullptr) << "a destroyed locator is never handed out";
}

TEST_F(ServiceLocatorTest, DontDestroyOnLoadKeepsTheLocatorAndItsServices) {
    Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
    // The root is kept inactive so that the option can be set before the locator starts its work;
    // on an active root it would come too late.
    root->SetActive(false);
    AddChild<LateService>(root, "Late");
    auto* locator = root->AddComponent<ServiceLocator>();
    Author(*locator, {{"_dontDestroyOnLoad", true}});
    root->SetActive(true);
    EXPECT_EQ(root->GetScene(), &world().runtime().PersistentScene());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Late"}));
}

}  // namespace
}  // namespace Velvik::Core::Services
