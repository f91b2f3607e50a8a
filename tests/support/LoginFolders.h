// Points the guard at another folder for the logins' folders for the life of the object, in
// place of the system's, which a real login or a test started beside may make or remove.
#pragma once

#include <string>

#include "platform/sys/sys.h"

class LoginFolders {
 public:
  explicit LoginFolders(const std::string& parent) { platform::InstanceLock::SetLoginFoldersForTest(parent); }
  ~LoginFolders() { platform::InstanceLock::SetLoginFoldersForTest(""); }
  LoginFolders(const LoginFolders&) = delete;
  LoginFolders& operator=(const LoginFolders&) = delete;
};
