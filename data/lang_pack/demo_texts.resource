<?xml version="1.0" encoding="UTF-8"?>
<texts>
	<resource name="demo_texts" type="texts">
		<chapter name="demo">
			<section name="loading">
				<phrase name="title" text="Lantern Cove"/>
				<phrase name="text" text="The tide is coming in..."/>
			</section>
			<section name="difficulty">
				<phrase name="title" text="How would you like to play?"/>
				<phrase name="easy" text="Calm waters (sparkles show the way)"/>
				<phrase name="medium" text="Rough seas"/>
				<phrase name="ok" text="OK"/>
			</section>
			<section name="common">
				<phrase name="back" text="Back"/>
			</section>
			<section name="story">
				<phrase name="comic_end" text="The lamp burns again, and the ships find the cove."/>
				<phrase name="previous" text="Previous"/>
				<phrase name="next" text="Next"/>
				<phrase name="contents" text="Contents"/>
				<phrase name="close" text="Close"/>
			</section>
			<section name="credits">
				<phrase name="title" text="Lantern Cove"/>
				<phrase name="made" text="A sample game for the Velmora engine"/>
				<phrase name="engine_role" text="Engine and game"/>
				<phrase name="engine" text="The Velmora developers"/>
				<phrase name="pictures_role" text="Pictures, sounds and music"/>
				<phrase name="pictures" text="Made by our own generators"/>
				<phrase name="fonts_role" text="Letters"/>
				<phrase name="fonts" text="DejaVu Sans"/>
				<phrase name="thanks" text="Thank you for playing"/>
			</section>
			<section name="found">
				<phrase name="title" text="You found"/>
				<phrase name="ok" text="OK"/>
			</section>
			<section name="game_menu">
				<phrase name="title" text="Paused"/>
				<phrase name="game" text="Back to the cove"/>
				<phrase name="options" text="Options"/>
				<phrase name="exit" text="Main menu"/>
			</section>
		</chapter>
		<chapter name="ispy">
			<section name="ispy">
				<phrase name="shell_a" text="Shell"/>
				<phrase name="shell_b" text="Shell"/>
				<phrase name="starfish" text="Starfish"/>
				<phrase name="bottle" text="Bottle"/>
				<phrase name="feather" text="Feather"/>
			</section>
		</chapter>
		<chapter name="inventory">
			<section name="inventory">
				<phrase name="key" text="Brass key"/>
				<phrase name="oil" text="Lamp oil"/>
				<phrase name="shell" text="Shell"/>
				<phrase name="starfish" text="Starfish"/>
				<phrase name="bottle" text="Bottle"/>
				<phrase name="feather" text="Feather"/>
			</section>
			<section name="panel">
				<phrase name="hint" text="Hint"/>
				<phrase name="skip" text="Skip"/>
				<phrase name="menu" text="Menu"/>
				<phrase name="note" text="Diary"/>
				<phrase name="exit" text="Exit"/>
				<phrase name="guide" text="Guide"/>
			</section>
		</chapter>
		<chapter name="default">
			<section name="default">
				<phrase name="bonus_item_1" text="Shells: "/>
				<phrase name="bonus_item_2" text=" of "/>
				<phrase name="bonus_item_3" text=""/>
				<phrase name="game_nc_title" text="Not yet"/>
				<phrase name="game_nc_message" text="Light the lighthouse first: then the bonus chapter opens."/>
				<phrase name="extra_nc_title" text="Locked"/>
				<phrase name="extra_nc_message" text="Finish the bonus chapter to unlock the extras."/>
				<phrase name="bonus_game_0" text="The lock's lights"/>
				<phrase name="bonus_game_1" text="Three dice"/>
				<phrase name="bonus_game_2" text="Red and blue skulls"/>
				<phrase name="bonus_game_3" text="The spider's flies"/>
				<phrase name="story_complete_title" text="The story is complete"/>
				<phrase name="story_complete_message" text="The lamp burns and the ships find the cove. The bonus chapter waits for you under &quot;Extras&quot; in the main menu."/>
				<phrase name="all_complete_message" text="The lamp burns, and the bonus chapter is played too. Wallpapers, a screensaver, music and the bonus games wait for you under &quot;Extras&quot; in the main menu."/>
				<phrase name="diary_empty_title" text="Diary"/>
				<phrase name="diary_empty_message" text="No page found yet: pages turn up as the story goes on."/>
				<phrase name="wallpaper_path_title" text="Wallpaper"/>
				<phrase name="wallpaper_path_message" text="The wallpaper was saved in "/>
				<phrase name="screensaver_path_title" text="Screensaver"/>
				<phrase name="screensaver_path_message" text="The screensaver was saved in "/>
				<phrase name="game_over_title" text="Game over"/>
				<phrase name="game_over_message" text="Stop here and keep your score? Choose No to play again from the first level."/>
			</section>
		</chapter>
		<chapter name="minigame">
			<section name="minigame">
				<phrase name="mgame_l05_rest" text="Numbers left:"/>
				<phrase name="level" text="Level"/>
				<phrase name="best" text="Best"/>
				<phrase name="menu" text="Menu"/>
				<phrase name="replay" text="Again"/>
				<phrase name="shake" text="Shake"/>
				<phrase name="reset" text="Reset"/>
				<phrase name="up" text="Up"/>
				<phrase name="down" text="Down"/>
				<phrase name="left" text="Left"/>
				<phrase name="right" text="Right"/>
			</section>
		</chapter>
	</resource>
</texts>
