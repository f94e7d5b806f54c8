// The server framework the plug-in carries for the host: launcher, process control, interface bases and
// the server module base.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/client/Command.h"
#include "runtime/RuntimeAPI.h"
#include "runtime/ServerImplementation.h"

namespace kestrane {
namespace {

std::string GuidText(const TGuid& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.d1, g.d2, g.d3,
                g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4], g.d4[5], g.d4[6], g.d4[7]);
  return text;
}

// What the handlers below saw.
struct Calls {
  std::vector<std::string> log;
};
Calls gCalls;

int32_t FirstHandler(IInterface* context, const char* parameters) {
  gCalls.log.push_back(std::string("first:") + parameters + (context != nullptr ? ":context" : ""));
  return 7;
}
int32_t SecondHandler(IInterface*, const char* parameters) {
  gCalls.log.push_back(std::string("second:") + parameters);
  return 1;
}
int32_t RaisingHandler(IInterface*, const char*) { throw std::runtime_error("handler failed"); }
void RaisingState(IInterface*, const char*, int32_t& enabled, int32_t&, int32_t&, std::string& caption,
                  std::string&) {
  enabled = -1;
  caption = "half-written";
  throw std::runtime_error("state failed");
}
void DisablingState(IInterface*, const char* parameters, int32_t& enabled, int32_t& checked, int32_t& visible,
                    std::string& caption, std::string& imageFile) {
  enabled = 0;
  checked = -1;
  visible = 0;
  caption = std::string(parameters) + std::string(400, 'c');
  imageFile = "icon.bmp";
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = {};
    launcher.RegisterCommand("zeta", SecondHandler);
    launcher.RegisterCommand("Alpha", FirstHandler, DisablingState);
    launcher.RegisterCommand("beta", SecondHandler);
    launcher.RegisterCommand("ALPHA", SecondHandler);  // same name in other letters: ignored
    launcher.RegisterCommand("raising", RaisingHandler, RaisingState);
  }
  TCommandLauncher launcher;
};

TEST_F(Launcher, KeepsNamesSortedWithoutRegardToCaseAndIgnoresDuplicates) {
  ASSERT_EQ(launcher.CommandCount(), 4);
  EXPECT_EQ(launcher.CommandName(0), "Alpha");
  EXPECT_EQ(launcher.CommandName(1), "beta");
  EXPECT_EQ(launcher.CommandName(2), "raising");
  EXPECT_EQ(launcher.CommandName(3), "zeta");
}

TEST_F(Launcher, LaunchFindsNamesInAnyCaseAndRunsTheFirstHandler) {
  TProcessControl someContext;
  struct Case {
    const char* name;
    const char* parameters;
    IInterface* context;
    int32_t answer;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"alpha", "A=1", nullptr, 7, {"first:A=1"}},
      {"ALPHA", "", &someContext, 7, {"first::context"}},
      {"Zeta", nullptr, nullptr, 1, {"second:"}},
      {"gamma", "A=1", nullptr, 0, {}},
      {"alph", "", nullptr, 0, {}},
      {"", "", nullptr, 0, {}},
      {nullptr, "", nullptr, 0, {}},
      {"Raising", "", nullptr, kCommandRaisedError, {}},  // the error stops at the launcher
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    gCalls = {};
    EXPECT_EQ(launcher.LaunchCommand(c.name, c.parameters, 12345, c.context), c.answer);
    EXPECT_EQ(gCalls.log, c.log);
  }
}

TEST_F(Launcher, CommandStateStartsAtDefaultsAndIsBoundedWhenAProcedureChangesIt) {
  ICommandLauncher& iface = launcher;
  char caption[256];
  char image[256];
  int32_t enabled = 5, checked = 5, visible = 5;

  for (const char* name : {"beta", "unknown"}) {
    std::snprintf(caption, sizeof caption, "stale");
    std::snprintf(image, sizeof image, "stale");
    iface.GetCommandState(name, "", nullptr, &enabled, &checked, &visible, caption, image, 256);
    EXPECT_EQ(enabled, -1);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(visible, -1);
    EXPECT_STREQ(caption, "");
    EXPECT_STREQ(image, "");
  }

  iface.GetCommandState("alpha", "P", nullptr, &enabled, &checked, &visible, caption, image, 256);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(checked, -1);
  EXPECT_EQ(visible, 0);
  EXPECT_EQ(std::string(caption), "P" + std::string(254, 'c'));
  EXPECT_STREQ(image, "icon.bmp");
  iface.GetCommandState("raising", "", nullptr, &enabled, &checked, &visible, caption, image, 256);
  EXPECT_EQ(enabled, 0);
  EXPECT_STREQ(caption, "");
  iface.GetCommandState("alpha", "P", nullptr, &enabled, &checked, &visible, caption, image, 4);
  EXPECT_STREQ(caption, "Pcc");
  EXPECT_STREQ(image, "ico");
  std::snprintf(caption, sizeof caption, "kept");
  iface.GetCommandState("alpha", "P", nullptr, &enabled, &checked, &visible, caption, image, 0);
  EXPECT_STREQ(caption, "kept");  // a buffer of no size is never written
  iface.GetCommandState("alpha", "P", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 256);  // no outputs wanted
}

TEST(ProcessControl, CountsDepthFromZero) {
  TProcessControl control;
  IProcessControl& iface = control;
  EXPECT_EQ(iface.ProcessDepth(), 0);
  iface.PreProcess(nullptr, 99);
  iface.PreProcess(&control, 0);
  EXPECT_EQ(iface.ProcessDepth(), 2);
  iface.PostProcess(nullptr, 5);
  EXPECT_EQ(iface.ProcessDepth(), 1);
  iface.SetProcessDepth(-3);
  iface.PostProcess(nullptr, 0);
  EXPECT_EQ(iface.ProcessDepth(), -4);
  iface.SetProcessDepth(INT32_MIN);
  iface.PostProcess(nullptr, 0);  // an unbalanced host: no overflow
  EXPECT_EQ(iface.ProcessDepth(), INT32_MAX);
}

// The identifiers are the host's: a module that answers other ones is never found.
TEST(ServerInterfaces, IdentifiersAreTheHosts) {
  EXPECT_EQ(GuidText(IID_IServerModule), "{CF7702C4-5044-49E3-BE46-37B9F8FB8203}");
  EXPECT_EQ(GuidText(IID_ICommandLauncher), "{B3F5F50A-C728-462B-8C35-0AF07AEFE6D5}");
  EXPECT_EQ(GuidText(IID_IProcessControl), "{BAF46BDA-19A1-4848-BFAC-2BEC078C8911}");
  EXPECT_EQ(GuidText(IID_IInterface), "{00000000-0000-0000-C000-000000000046}");
}

TEST(ServerInterfaces, NonCountingObjectsAnswerTheirOwnInterfacesOnly) {
  TCommandLauncher launcher;
  TProcessControl control;
  struct Case {
    IInterface* object;
    const TGuid* iid;
    void* expected;
  };
  const Case cases[] = {
      {static_cast<ICommandLauncher*>(&launcher), &IID_ICommandLauncher, static_cast<ICommandLauncher*>(&launcher)},
      {static_cast<ICommandLauncher*>(&launcher), &IID_IInterface, static_cast<ICommandLauncher*>(&launcher)},
      {static_cast<ICommandLauncher*>(&launcher), &IID_IProcessControl, nullptr},
      {static_cast<ICommandLauncher*>(&launcher), &IID_IServerModule, nullptr},
      {static_cast<IProcessControl*>(&control), &IID_IProcessControl, static_cast<IProcessControl*>(&control)},
      {static_cast<IProcessControl*>(&control), &IID_ICommandLauncher, nullptr},
  };
  for (const Case& c : cases) {
    void* found = &gCalls;
    const int32_t answer = c.object->QueryInterface(*c.iid, &found);
    EXPECT_EQ(answer, c.expected != nullptr ? kInterfaceFound : kNoInterface) << GuidText(*c.iid);
    EXPECT_EQ(found, c.expected) << GuidText(*c.iid);
    EXPECT_EQ(c.object->AddRef(), 0);
    EXPECT_EQ(c.object->Release(), 0);
  }
  EXPECT_EQ(launcher.QueryInterface(IID_ICommandLauncher, nullptr), kNoInterface);
  // Releasing more often than referenced frees nothing: the owner does (ASan would see a double free).
  for (int i = 0; i < 3; ++i) control.Release();
  EXPECT_EQ(control.ProcessDepth(), 0);
}

// A module with commands of its own, which notes its destruction.
class TTestModule : public TServerModule {
 public:
  TTestModule(IClient* client, bool* destroyed) : TServerModule(client, "TestModule"), destroyed_(destroyed) {
    Launcher().RegisterCommand("Run", FirstHandler);
  }
  ~TTestModule() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

IClient* FakeClient(uintptr_t n) { return reinterpret_cast<IClient*>(n); }

TEST(ServerModuleBase, LivesWhileReferencedAndPublishesItselfAndItsClient) {
  bool destroyed = false;
  TTestModule* module = std::make_unique<TTestModule>(FakeClient(0x1000), &destroyed).release();
  IServerModule* server = module;
  EXPECT_EQ(server->AddRef(), 1);
  EXPECT_EQ(ServerModule(), server);
  EXPECT_EQ(server->Client(), FakeClient(0x1000));

  void* asModule = nullptr;
  ASSERT_EQ(server->QueryInterface(IID_IServerModule, &asModule), kInterfaceFound);
  EXPECT_EQ(asModule, server);
  EXPECT_EQ(module->ReferenceCount(), 2);
  void* asLauncher = nullptr;
  EXPECT_EQ(server->QueryInterface(IID_ICommandLauncher, &asLauncher), kNoInterface);
  EXPECT_EQ(module->ReferenceCount(), 2);
  EXPECT_EQ(server->Release(), 1);
  EXPECT_FALSE(destroyed);

  EXPECT_STREQ(server->ModuleName(), "TestModule");
  EXPECT_EQ(server->CommandLauncher()->LaunchCommand("run", "X", 0, nullptr), 7);
  EXPECT_EQ(server->ProcessControl()->ProcessDepth(), 0);
  EXPECT_NE(server->InstanceHandle(), 0);
  EXPECT_EQ(server->InstanceHandle(), LibraryInstance());
  EXPECT_EQ(server->Reserved(), 0);
  EXPECT_EQ(server->PanelCount(), 0);
  EXPECT_EQ(server->Panel(0), nullptr);
  server->ReceiveNotification(nullptr);

  // The base makes no documents, so the list stays empty and every index is out of range.
  EXPECT_EQ(server->CreateDocument("PCB", "board.PcbDoc"), nullptr);
  EXPECT_EQ(server->DocumentCount(), 0);
  for (int32_t index : {-1, 0, 1, INT32_MAX}) EXPECT_EQ(server->Document(index), nullptr);
  server->DestroyDocument(nullptr);

  EXPECT_EQ(server->Release(), 0);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ServerModule(), nullptr);
}

TEST(ServerModuleBase, AnOlderModuleFreedLaterLeavesTheNewerOnePublished) {
  bool firstGone = false;
  bool secondGone = false;
  IServerModule* first = std::make_unique<TTestModule>(FakeClient(0x10), &firstGone).release();
  first->AddRef();
  IServerModule* second = std::make_unique<TTestModule>(FakeClient(0x20), &secondGone).release();
  second->AddRef();
  first->Release();
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(ServerModule(), second);
  second->Release();
  EXPECT_EQ(ServerModule(), nullptr);
}

TEST(ServerModuleBase, IdleStepPostsToTheApplicationOnlyWhenMessagesWait) {
  BindRuntimeApi();
  bool destroyed = false;
  IServerModule* server = std::make_unique<TTestModule>(nullptr, &destroyed).release();
  server->AddRef();
  corvane::ClearThreadMessages();
  corvane::TakePostedMessages();
  const int idleBefore = corvane::ApplicationIdleRuns();

  server->Idle();
  EXPECT_TRUE(corvane::TakePostedMessages().empty());
  EXPECT_EQ(corvane::ApplicationIdleRuns(), idleBefore + 1);

  corvane::QueueThreadMessage(15);
  server->Idle();
  server->Idle();  // the waiting message was only looked at, so it is still there
  EXPECT_EQ(corvane::TakePostedMessages(), (std::vector<uint32_t>{1024, 1024}));
  EXPECT_EQ(corvane::ApplicationIdleRuns(), idleBefore + 3);
  corvane::ClearThreadMessages();
  server->Release();
}

}  // namespace
}  // namespace kestrane
