// Shows that the page's scripts run in the app's web view.
document.getElementById("stamp").textContent = "本页由示例服务提供。";
