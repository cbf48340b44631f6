/*
 * Checks how a notifier's state, its Ref and its object lifetime behave inside a container. Cart
 * changes copy the current state, edit the copy and pass it to setState, which tells listeners
 * only if the two differ; a state type without equality is reported each time. A counter of live
 * objects shows that invalidation renews the state while the notifier itself stays until the
 * container ends.
 */
#include "state_test_support.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

namespace {

int liveCarts = 0;

struct Cart {
    QStringList items;
    int version = 0;
    bool operator==(const Cart&) const = default;
};

const Provider<QString> currencyProvider([](Ref&) { return QStringLiteral("EUR"); });

class CartNotifier : public Notifier<Cart> {
public:
    CartNotifier() { ++liveCarts; }
    ~CartNotifier() override { --liveCarts; }

    void add(const QString& item) {
        Cart next = state();
        next.items << item;
        ++next.version;
        setState(next);
    }
    // Passes back an equal state, so listeners must hear nothing: the versions recorded go from 1
    // straight to 2.
    void touch() { setState(state()); }
    QString currency() { return ref().read(currencyProvider); }
    bool isMounted() const { return mounted(); }

protected:
    Cart build(Ref&) override { return {}; }
};
const NotifierProvider<CartNotifier> cartProvider({.name = "cart"});

// No operator==: every setState is a change.
struct Blob {
    int size = 0;
};
class BlobNotifier : public Notifier<Blob> {
public:
    void resize(int size) { setState(Blob{size}); }

protected:
    Blob build(Ref&) override { return {}; }
};
const NotifierProvider<BlobNotifier> blobProvider;

using NotifierTest = StateTest;

TEST_F(NotifierTest, SetStateTellsListenersOnlyOfRealChanges) {
    std::vector<int> versions;
    auto sub = container->listen(cartProvider,
                                 [&](const Cart& cart) { versions.push_back(cart.version); });
    CartNotifier& cart = container->read(cartProvider);
    cart.add(QStringLiteral("apple"));
    cart.touch();
    cart.add(QStringLiteral("pear"));
    EXPECT_EQ(versions, (std::vector<int>{1, 2}));
    EXPECT_EQ(cart.state().items, (QStringList{"apple", "pear"}));
}

TEST_F(NotifierTest, StateWithoutEqualityIsAlwaysReported) {
    int heard = 0;
    auto sub = container->listen(blobProvider, [&] { ++heard; });
    container->read(blobProvider).resize(1);
    // The same size again still counts, because two Blobs cannot be compared.
    container->read(blobProvider).resize(1);
    EXPECT_EQ(heard, 2);
}

TEST_F(NotifierTest, NotifierReachesOtherProvidersThroughItsRef) {
    CartNotifier& cart = container->read(cartProvider);
    EXPECT_EQ(cart.currency(), QStringLiteral("EUR"));
    EXPECT_TRUE(cart.isMounted());
}

TEST_F(NotifierTest, NotifierLivesAsLongAsItsProvider) {
    // The counter is shared by the tests in this file, so it starts from a known value before the
    // first cart is created.
    liveCarts = 0;
    container->read(cartProvider).add(QStringLiteral("x"));
    EXPECT_EQ(liveCarts, 1);
    container->invalidate(cartProvider);
    EXPECT_EQ(liveCarts, 1) << "invalidate keeps the object";
    EXPECT_TRUE(container->read(cartProvider).state().items.isEmpty()) << "but builds again";
    container.reset();
    EXPECT_EQ(liveCarts, 0);
}

TEST_F(NotifierTest, FakeNotifierThroughAnOverride) {
    class FakeCart : public CartNotifier {
    protected:
        Cart build(Ref&) override { return Cart{{QStringLiteral("fake")}, 9}; }
    };
    // Overrides are handed over when a container is constructed, so the fixture's container has to
    // be replaced.
    recreate({cartProvider.overrideWith([] { return std::make_unique<FakeCart>(); })});
    EXPECT_EQ(container->read(cartProvider).state().version, 9);
    // FakeCart replaces build but inherits add, so the item is appended to the fake state.
    container->read(cartProvider).add(QStringLiteral("real"));
    EXPECT_EQ(container->read(cartProvider).state().items, (QStringList{"fake", "real"}));
}

} // namespace
