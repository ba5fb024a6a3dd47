// Anchor of the test-support library; the builders live in their own files beside it.
namespace trov::test {
}
