// The persistent manager: what it sets up when created, its system objects,
// scene loads behind the loading screen, unloads, a second manager in a scene,
// and the connectivity probe (against a server on 127.0.0.1 only).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ObjectPath.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "tests/support/FieldAccess.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEngine.h"

namespace {
using encore::GameManager;
using testing_support::Contains;
using testing_support::FieldOf;
using testing_support::TestEngine;

// Drives a GameManager inside a test engine, frame by frame. The fixture starts the engine on the
// game-core-manager data and empties the log; each test then creates a manager, from a Systems
// prefab or the Twins scene, and asks it for loads or unloads. Requests change the manager's own
// state at once, while the scenes change only when a frame runs, so the tests look on both sides
// of Frames. The connection test stands apart: it starts a new engine for each local server and
// runs frames until the web requests are done.
constexpr const char* kCompleteLine = "GameManager: scene operation complete";

// Instantiates a Systems prefab of the fixture and returns its manager.
GameManager* SpawnSystems(const std::string& prefab) {
    std::shared_ptr<engine::Prefab> systems;
    std::string error = engine::Prefab::Load(prefab, systems);
    // The failure is only recorded here, as the function returns a value; callers must check for
    // null before they use the manager.
    EXPECT_TRUE(systems) << error;
    if (!systems) return nullptr;
    engine::GameObject* object = engine::Instantiate(*systems);
    return object ? object->GetComponent<GameManager>() : nullptr;
}

class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game->Start());
        // Taking the log also empties it, so the startup lines do not count in the tests' exact
        // log comparisons.
        game.Log();
    }

    engine::GameObject* LoadingScreen() { return engine::FindByPath("Systems/LoadingScreen"); }
    // An empty string stands for no active scene, so a comparison fails plainly instead of
    // following a null pointer.
    std::string ActiveScene() {
        engine::Scene* scene = engine::Scenes().activeScene();
        return scene ? scene->name : "";
    }

    TestEngine game{TestEngine::Fixture("game-core-manager")};
};

TEST_F(GameManagerTest, CreationFixesFrameRateSurvivesLoadsAndAllowsInteraction) {
    // If the rate were 60 already, the check after the spawn would pass without the manager doing
    // anything.
    ASSERT_NE(engine::Application().targetFrameRate, 60);
    GameManager* manager = SpawnSystems("prefabs/Systems.json");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(engine::Application().targetFrameRate, 60);
    EXPECT_TRUE(manager->canInteract);
    // Living in the persistent scene is what carries the manager through the load of Alpha below,
    // which removes the Stage object of the start scene.
    EXPECT_EQ(manager->gameObject().scene(), &engine::Scenes().persistentScene());
    EXPECT_EQ(game.Log(), std::vector<std::string>{}) << "no system objects, no names";

    // The reference turns false once its target is destroyed, so survival can be tested without
    // touching a pointer that may dangle.
    engine::Ref<GameManager> alive(manager);
    manager->LoadScene("Alpha");
    game.Frames(2);
    ASSERT_EQ(ActiveScene(), "Alpha");
    EXPECT_TRUE(alive);
    EXPECT_EQ(engine::FindByPath("Stage"), nullptr) << "the old scene went";
}

TEST_F(GameManagerTest, SystemObjectsAreMadeInOrderAndGoWithTheManager) {
    GameManager* manager = SpawnSystems("prefabs/SystemsWithTemplates.json");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(game.Log(), (std::vector<std::string>{"AudioSystem", "AdsSystem"}));

    // The system objects become roots of the active scene, after its own Stage and in the order
    // they were made. They are not in the persistent scene with the manager, so their removal has
    // to come from the manager.
    std::vector<std::string> roots;
    for (auto& root : engine::Scenes().activeScene()->roots())
        roots.push_back(root->name);
    EXPECT_EQ(roots, (std::vector<std::string>{"Stage", "AudioSystem", "AdsSystem"}));

    engine::Destroy(&manager->gameObject());
    // Destruction is checked only after a frame has run.
    game.Frames(1);
    EXPECT_EQ(engine::FindByPath("Systems"), nullptr);
    EXPECT_EQ(engine::FindByPath("AudioSystem"), nullptr);
    EXPECT_EQ(engine::FindByPath("AdsSystem"), nullptr);
    EXPECT_NE(engine::FindByPath("Stage"), nullptr) << "only the manager's own objects go";
}

TEST_F(GameManagerTest, LoadSceneShowsTheLoadingScreenUntilTheSceneIsThere) {
    GameManager* manager = SpawnSystems("prefabs/Systems.json");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(LoadingScreen(), nullptr);
    ASSERT_FALSE(LoadingScreen()->activeSelf());

    manager->LoadScene("Alpha");
    EXPECT_TRUE(LoadingScreen()->activeSelf());
    EXPECT_EQ(ActiveScene(), "Start") << "the load is not done at once";
    EXPECT_EQ(FieldOf(*manager, "pendingLoads").size(), 1u);
    // This names the scene last asked for, not the active one: it already says Alpha while Start
    // is still active.
    EXPECT_EQ(manager->_currentScene, "Alpha");

    game.Frames(1);
    EXPECT_EQ(ActiveScene(), "Alpha");
    EXPECT_FALSE(LoadingScreen()->activeSelf());
    EXPECT_EQ(FieldOf(*manager, "pendingLoads"), engine::Json::array());
    EXPECT_TRUE(Contains(game.Log(), kCompleteLine));
}

// Runs a step at the beginning of the next frame, before scene operations complete.
class FrameStartHook : public engine::Subsystem {
  public:
    explicit FrameStartHook(std::function<void()> step) : pending(std::move(step)) {}
    void BeginFrame() override {
        // The exchange empties the member before the step runs, so the step happens once, however
        // many frames follow.
        if (pending) std::exchange(pending, nullptr)();
    }

  private:
    std::function<void()> pending;
};

TEST_F(GameManagerTest, SecondLoadBeforeTheFirstCompletes) {
    GameManager* manager = SpawnSystems("prefabs/Systems.json");
    ASSERT_NE(manager, nullptr);
    manager->LoadScene("Alpha");
    engine::Json bothPending;
    // The step holds locals by reference, so it has to run while this test body is active; the
    // next Frames call sees to that.
    game->AddSubsystem(std::make_unique<FrameStartHook>([&] {
        manager->LoadScene("Beta");
        bothPending = FieldOf(*manager, "pendingLoads");
    }));

    // Within this one frame the hook asks for Beta while Alpha is still pending, so two entries
    // are listed. Then Alpha completes and removes its own entry. Beta has to wait for the next
    // frame.
    game.Frames(1);
    ASSERT_EQ(bothPending.size(), 2u);
    EXPECT_EQ(bothPending[0]["scene"], "Alpha");
    EXPECT_EQ(bothPending[1]["scene"], "Beta");
    // Alpha is done: only its own operation left the list, and the screen is already down.
    EXPECT_EQ(ActiveScene(), "Alpha");
    engine::Json pending = FieldOf(*manager, "pendingLoads");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["scene"], "Beta");
    EXPECT_FALSE(LoadingScreen()->activeSelf());
    EXPECT_EQ(manager->_currentScene, "Beta");

    game.Frames(1);
    EXPECT_EQ(ActiveScene(), "Beta");
    EXPECT_EQ(FieldOf(*manager, "pendingLoads"), engine::Json::array());
    EXPECT_EQ(manager->_currentScene, "Beta");
}

TEST_F(GameManagerTest, SceneMissingFromTheBuildIsRefusedAndLeavesTheScreenAsItWas) {
    GameManager* manager = SpawnSystems("prefabs/Systems.json");
    ASSERT_NE(manager, nullptr);
    // Loading Alpha first gives the manager a known current scene, which each refusal below must
    // leave unchanged.
    manager->LoadScene("Alpha");
    game.Frames(1);
    game.Log();
    // Gamma is not in the build. The others show that a name must match exactly: the case counts,
    // a file name is not accepted, and neither is an empty name.
    for (const char* name : {"Gamma", "alpha", "Alpha.json", ""}) {
        SCOPED_TRACE(name);
        manager->LoadScene(name);
        // Taking the lines here also clears them, so the count of one holds for each name
        // separately.
        std::vector<engine::LogLine> lines = game.LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
        EXPECT_NE(lines[0].text.find("scene " + std::string(name)), std::string::npos)
            << lines[0].text;
        EXPECT_FALSE(LoadingScreen()->activeSelf()) << "nothing would complete to hide it";
        EXPECT_EQ(manager->_currentScene, "Alpha");
        EXPECT_EQ(FieldOf(*manager, "pendingLoads"), engine::Json::array());
        // Two frames give a load that was started in spite of the refusal time to show itself.
        game.Frames(2);
        EXPECT_EQ(ActiveScene(), "Alpha");
        EXPECT_FALSE(LoadingScreen()->activeSelf());
    }

    // Refused while a good load is under way: the screen stays up for that one.
    manager->LoadScene("Beta");
    manager->LoadScene("Gamma");
    EXPECT_TRUE(LoadingScreen()->activeSelf());
    // The refused Gamma adds no entry, so the one left is Beta's, and its completion hides the
    // screen.
    EXPECT_EQ(FieldOf(*manager, "pendingLoads").size(), 1u);
    game.Frames(1);
    EXPECT_EQ(ActiveScene(), "Beta");
    EXPECT_FALSE(LoadingScreen()->activeSelf());
}

TEST_F(GameManagerTest, UnloadScene) {
    GameManager* manager = SpawnSystems("prefabs/Systems.json");
    ASSERT_NE(manager, nullptr);
    manager->LoadScene("Alpha");
    game.Frames(1);
    game.Log();

    // Scenes that are not loaded, whether the build has them or not.
    for (const char* name : {"Beta", "Gamma", "Start"}) {
        SCOPED_TRACE(name);
        // Start was loaded once, but the load of Alpha replaced it, so it is refused like the
        // scenes that never were loaded.
        manager->UnloadScene(name);
        std::vector<std::string> lines = game.Log();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        EXPECT_EQ(manager->_currentScene, "Alpha");
        game.Frames(1);
        EXPECT_EQ(ActiveScene(), "Alpha");
        // The completion line would appear here if an unload had been started after all.
        EXPECT_EQ(game.Log(), std::vector<std::string>{});
    }

    manager->UnloadScene("Alpha");
    // The name is cleared with the request, before the scene itself has gone.
    EXPECT_EQ(manager->_currentScene, "");
    EXPECT_EQ(ActiveScene(), "Alpha") << "the unload is not done at once";
    game.Frames(1);
    // The persistent scene does not count as a loaded one: the list is empty although the manager
    // still lives there.
    EXPECT_EQ(engine::Scenes().loadedScenes(), std::vector<engine::Scene*>{});
    EXPECT_EQ(engine::FindByPath("AlphaRoot"), nullptr);
    EXPECT_EQ(game.Log(), std::vector<std::string>{kCompleteLine});
    EXPECT_EQ(GameManager::Instance(), manager) << "the manager is not in the unloaded scene";
}

TEST_F(GameManagerTest, SecondManagerInASceneIsUnregisteredButStillWorks) {
    // Goes straight to the engine by build index, because no manager exists yet to ask. Both
    // managers come into being as part of this scene load.
    engine::Scenes().LoadScene(engine::Scenes().BuildIndexOf("Twins"));
    game.Frames(1);
    ASSERT_EQ(ActiveScene(), "Twins");
    // Object paths are looked up once and kept as references, so the later checks concern these
    // same two objects after Alpha has replaced Twins.
    engine::Ref<engine::GameObject> first(engine::FindByPath("FirstSystems"));
    engine::Ref<engine::GameObject> second(engine::FindByPath("SecondSystems"));
    ASSERT_TRUE(first && second);
    GameManager* registered = first->GetComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), registered);
    std::vector<std::string> lines = game.Log();
    // Counts whole lines that equal the text, so the refusal must appear once for the pair, not
    // once for each manager.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(encore::kDuplicateInstanceLine)),
              1);
    EXPECT_TRUE(Contains(lines, "AudioSystem"));
    EXPECT_TRUE(Contains(lines, "AdsSystem")) << "the second makes its own system object";
    EXPECT_NE(engine::FindByPath("AudioSystem"), nullptr);
    EXPECT_NE(engine::FindByPath("AdsSystem"), nullptr);
    EXPECT_EQ(second->scene(), &engine::Scenes().persistentScene());

    registered->LoadScene("Alpha");
    game.Frames(2);
    ASSERT_EQ(ActiveScene(), "Alpha");
    EXPECT_TRUE(first);
    ASSERT_TRUE(second) << "the unregistered one survives the load too";
    EXPECT_NE(second->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(GameManager::Instance(), registered);
}

// A loopback port that refuses connections: bound, never listening.
class ClosedPort {
  public:
    ClosedPort() {
        socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port is left at zero, which makes the system pick a free one; getsockname then reads
        // back which it was. Keeping the socket bound holds that port, and since nothing listens
        // on it, connections are refused.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "cannot bind on 127.0.0.1";
        port = ntohs(address.sin_port);
    }
    ~ClosedPort() {
        // Closing gives the port back to the system, so the object must outlive the probes that
        // use its address.
        if (socketFd >= 0) ::close(socketFd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/probe"; }

  private:
    int socketFd = -1;
    int port = 0;
};

// Runs frames until no web request is under way (bounded), then one more so
// that a routine waiting on the request has resumed.
void FinishWebRequests(TestEngine& game) {
    // The sleep of at least a millisecond each round gives the servers time to answer, and the
    // limit makes a stuck request fail after some 20 seconds or more instead of hanging the run.
    for (int i = 0; i < 20000 && game->web.activeCount() > 0; ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_EQ(game->web.activeCount(), 0u) << "the probe never finished";
    game.Frames(1);
}

TEST(GameManagerConnection, CheckConnectionReportsThePreviousProbe) {
    // Each answers the two probes with a status line and no body.
    const char* kNoBody = "\r\nContent-Length: 0\r\nConnection: close";
    testing_support::LoopbackHttpServer answering(std::string("HTTP/1.1 204 No Content") + kNoBody,
                                                  0, 2);
    testing_support::LoopbackHttpServer failing(
        std::string("HTTP/1.1 503 Service Unavailable") + kNoBody, 0, 2);
    // A whole page arrives in time: not the empty answer the probe asks for.
    const size_t page = 1024 * 1024;
    // The header announces 1024 * 1024 bytes, the same size as the body the server is told to
    // send, so the answer is complete and is turned down for what it is, not for being cut off.
    testing_support::LoopbackHttpServer portal(
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(page), page, 2);
    ClosedPort closed;
    struct Case {
        const char* name;
        std::string url;
        bool reachable;
    };
    const Case cases[] = {{"server answering 204", answering.url(), true},
                          {"server answering 503", failing.url(), false},
                          {"server answering with a page", portal.url(), false},
                          {"closed port", closed.url(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and manager for each case, so a result known from the previous server
        // cannot carry over.
        TestEngine run(TestEngine::Fixture("game-core-manager"));
        ASSERT_TRUE(run->Start());
        GameManager* manager = SpawnSystems("prefabs/Systems.json");
        ASSERT_NE(manager, nullptr);
        // Set before the first check, so that the first probe already goes to the local address.
        manager->connectionCheckUrl = c.url;

        // Each call returns the result known so far and starts a new probe. For the server
        // answering 204 the first call gives false, and the second gives true once the first probe
        // has finished.
        EXPECT_FALSE(manager->CheckConnection()) << "nothing is known before the first probe";
        FinishWebRequests(run);
        EXPECT_EQ(FieldOf(*manager, "isConnected"), c.reachable);
        EXPECT_EQ(manager->CheckConnection(), c.reachable);
        FinishWebRequests(run);
        EXPECT_EQ(FieldOf(*manager, "isConnected"), c.reachable) << "a second probe agrees";
    }
    // Two answers match the two calls made in each case, so both probes went out over the network.
    EXPECT_EQ(answering.answered(), 2);
    EXPECT_EQ(failing.answered(), 2) << "the failing case really reached its server";
}

}  // namespace
